// Which figure is being built: while a figure is built or opened, the line under the verdict
// says whether it is a known figure of the catalogue ("this is the dog, turned", "this is the
// dog, mirrored", "not in the catalogue"), and Share and keep shows its code, which Copy code
// copies. Both come from the C++ (PROTOCOL.md: identify), which looks the figure up in the
// catalogue built into the page; the identity is the shape's, so only the cubes are sent.

import { cubeCount, figureOf } from "./state.js";

export function createIdentityLine({ worker, known, code, copy, note }) {
  let shown = null; // the cells of the figure the words are about
  let codeText = null;

  function clear() {
    known.textContent = "";
    code.textContent = "none yet";
    codeText = null;
    copy.disabled = true;
  }

  async function ask(state, key) {
    const answer = await worker.ask("identify", { cells: figureOf(state).cells });
    if (!answer || key !== shown) return;
    if (answer.error !== undefined) {
      known.textContent = answer.error;
      return;
    }
    known.textContent = answer.words;
    code.textContent = answer.code;
    codeText = answer.code;
    copy.disabled = false;
  }

  copy.addEventListener("click", async () => {
    if (!codeText) return;
    try {
      await navigator.clipboard.writeText(codeText);
      note.textContent = `Code copied: ${codeText}`;
    } catch {
      note.textContent = `Copy this code: ${codeText}`;
    }
  });

  return {
    // Draws the line for `state`, asking the worker when its cubes changed.
    show(state) {
      const key = JSON.stringify(figureOf(state).cells);
      if (key === shown) return;
      shown = key;
      if (cubeCount(state) === 0) {
        clear();
        return;
      }
      ask(state, key);
    },
  };
}
