// The address is the state written out: #figure= and the figure in the
// picture format (written by the C++), URL-encoded, then &solution=K when a
// solution is shown (and &list=all when K counts every solution rather than
// the distinct ones), and &play when the figure is being solved by hand (its
// pieces put in so far are the picture's letters). Reading it back gives the
// text for the C++ reader, so a link holds nothing the page would have to
// check itself.

export function addressOf(pictureText, state) {
  let hash = `#figure=${encodeURIComponent(pictureText)}`;
  if (state.solution !== null) {
    hash += `&solution=${state.solution}`;
    if (state.list === "all") hash += "&list=all";
  }
  if (state.play) hash += "&play";
  return hash;
}

// { figure, solution, list, play } of an address, figure null when it holds none;
// throws URIError for an encoding that does not decode.
export function readAddress(hash) {
  const fields = new Map();
  for (const field of hash.replace(/^#/, "").split("&")) {
    if (!field) continue;
    const equals = field.indexOf("=");
    const name = equals < 0 ? field : field.slice(0, equals);
    fields.set(name, equals < 0 ? "" : decodeURIComponent(field.slice(equals + 1)));
  }
  const solution = Number.parseInt(fields.get("solution") ?? "", 10);
  return {
    figure: fields.has("figure") ? fields.get("figure") : null,
    solution: Number.isInteger(solution) && solution >= 1 ? solution : null,
    list: fields.get("list") === "all" ? "all" : "distinct",
    play: fields.has("play"),
  };
}
