// What the page says when the browser lacks what it needs.
export const noWebAssembly =
  "This browser cannot run WebAssembly, which the page needs to solve figures; " +
  "open it in a current browser.";
export const noWorker =
  "This browser cannot start a worker, which the page needs to solve figures; " +
  "open it in a current browser.";
