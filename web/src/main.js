// A bare page over the worker: the library, and the verdict of the figure
// chosen in it. The page's full interface replaces it.
import { startWorker } from "./worker-start.js";

const problem = document.getElementById("problem");
const verdict = document.getElementById("verdict");
const list = document.getElementById("library");

function ask(worker, request) {
  return new Promise((resolve) => {
    const listen = (event) => {
      if (event.data.id !== request.id) return;
      worker.removeEventListener("message", listen);
      resolve(event.data);
    };
    worker.addEventListener("message", listen);
    worker.postMessage(request);
  });
}

try {
  const worker = startWorker();
  let nextId = 1;
  const { figures } = await ask(worker, { id: nextId++, kind: "library" });
  for (const figure of figures) {
    const item = document.createElement("li");
    const button = document.createElement("button");
    button.type = "button";
    button.innerHTML = figure.svg ?? "";
    button.append(figure.name);
    button.addEventListener("click", async () => {
      const answer = await ask(worker, { id: nextId++, kind: "verdict", text: figure.text });
      verdict.textContent = answer.verdict ?? answer.error;
    });
    item.append(button);
    list.append(item);
  }
  verdict.textContent = "Choose a figure";
} catch (error) {
  problem.hidden = false;
  problem.textContent = error.message;
}
