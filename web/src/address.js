// The address is the state written out: #figure= and the figure in the
// picture format (written by the C++), URL-encoded, then &solution=K when a
// solution is shown (and &list=all when K counts every solution rather than
// the distinct ones), &name= the figure's name when it has one, and &play
// when the figure is being solved by hand (its pieces put in so far are the
// picture's letters). A figure still short of its cubes (or past them) is
// written #unfinished= instead: the same picture, which the C++ reader then
// takes with any number of cubes, so that #figure= always means a figure the
// command line would read.
// #code= and a figure's code opens that figure, as `soma convert` takes a
// code (in the canonical placing the code describes).
// Reading an address gives the text for the C++ reader, so a link holds
// nothing the page would have to check itself.

// The longest name an address carries: a name is for showing, not a store.
const longestName = 60;

export function addressOf(pictureText, state, { unfinished = false } = {}) {
  let hash = `#${unfinished ? "unfinished" : "figure"}=${encodeURIComponent(pictureText)}`;
  if (state.solution !== null && !unfinished) {
    hash += `&solution=${state.solution}`;
    if (state.list === "all") hash += "&list=all";
  }
  if (state.name) hash += `&name=${encodeURIComponent(state.name)}`;
  if (state.play) hash += "&play";
  return hash;
}

// { figure, unfinished, solution, list, name, play } of an address, figure
// null when it holds none; throws URIError for an encoding that does not decode.
export function readAddress(hash) {
  const fields = new Map();
  for (const field of hash.replace(/^#/, "").split("&")) {
    if (!field) continue;
    const equals = field.indexOf("=");
    const name = equals < 0 ? field : field.slice(0, equals);
    fields.set(name, equals < 0 ? "" : decodeURIComponent(field.slice(equals + 1)));
  }
  const solution = Number.parseInt(fields.get("solution") ?? "", 10);
  const unfinished = !fields.has("figure") && fields.has("unfinished");
  // #code= and a figure's code (soma identify's) go to the reader as a text, which takes a code
  // as the command line does.
  const code = fields.has("code") ? fields.get("code") : null;
  const figure = fields.has("figure")
    ? fields.get("figure")
    : unfinished
      ? fields.get("unfinished")
      : code;
  const name = (fields.get("name") ?? "").trim().slice(0, longestName);
  return {
    figure,
    unfinished,
    solution: Number.isInteger(solution) && solution >= 1 && !unfinished ? solution : null,
    list: fields.get("list") === "all" ? "all" : "distinct",
    name: name || null,
    play: fields.has("play"),
  };
}

// The word of a hash that is one word without "=" (#v1-a-3x3x3-zzzzzr pasted after the page's
// address, or #open-title, a part of the page), decoded, or null: the page reads it as a
// figure's text unless it names a part of the page. Throws URIError as readAddress does.
export function addressWord(hash) {
  const word = hash.replace(/^#/, "");
  if (word === "" || /[=&]/.test(word) || word === "play") return null;
  return decodeURIComponent(word);
}
