// The page's worker: the compiled solver and the figure library, answering
// the page's requests one at a time (PROTOCOL.md). The search runs here, so
// the page never freezes while a figure is counted.
import createSomaCore from "soma-core";
import library from "soma-library";
import { noWebAssembly } from "./browser-needs.js";
import { answer } from "./worker-answers.js";

const core =
  typeof WebAssembly === "object" ? createSomaCore() : Promise.reject(new Error(noWebAssembly));

function failure(error) {
  const words = String((error && error.message) || error);
  return { error: words, problem: words, line: 0, column: 0 };
}

self.onmessage = async (event) => {
  const request = event.data || {};
  let reply;
  try {
    reply = answer(await core, library, request);
  } catch (error) {
    reply = failure(error);
  }
  self.postMessage({ ...reply, id: request.id, kind: request.kind });
};
