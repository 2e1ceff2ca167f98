// Starting the page's worker. Its source is bundled into the page as text
// (make-page.mjs), and the worker is made from a Blob of that text: a page
// opened from disk may start such a worker, but not one loaded from a file.
import workerSource from "soma-worker-source";
import { noWebAssembly, noWorker } from "./browser-needs.js";

let workerUrl = null;

// A new worker; throws an Error whose message says what is missing when the
// browser has no WebAssembly or no workers.
export function startWorker() {
  if (typeof WebAssembly !== "object" || typeof WebAssembly.instantiate !== "function") {
    throw new Error(noWebAssembly);
  }
  if (typeof Worker !== "function" || typeof Blob !== "function") {
    throw new Error(noWorker);
  }
  workerUrl ??= URL.createObjectURL(new Blob([workerSource], { type: "text/javascript" }));
  return new Worker(workerUrl);
}
