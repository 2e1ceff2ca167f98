// The page's side of the worker's message protocol (web/PROTOCOL.md): every
// request carries an id and a kind, every answer the id of its request.
//
// Requests go out on channels ("verdict", "solution", ...): a newer request
// on a channel makes the older ones stale, and their answers are dropped, so
// a verdict that arrives after a newer edit never shows. ask() resolves with
// the answer, or with null when a newer request on its channel overtook it.

export function connectWorker(worker) {
  let nextId = 1;
  const pending = new Map();
  const newest = new Map();
  worker.addEventListener("message", (event) => {
    const answer = event.data;
    const waiting = pending.get(answer.id);
    if (!waiting) return;
    pending.delete(answer.id);
    waiting.resolve(newest.get(waiting.channel) === answer.id ? answer : null);
  });
  worker.addEventListener("error", (event) => {
    for (const waiting of pending.values()) waiting.reject(new Error(event.message || "the worker failed"));
    pending.clear();
  });
  return {
    ask(kind, payload = {}, channel = kind) {
      const id = nextId++;
      newest.set(channel, id);
      return new Promise((resolve, reject) => {
        pending.set(id, { resolve, reject, channel });
        worker.postMessage({ id, kind, ...payload });
      });
    },
  };
}
