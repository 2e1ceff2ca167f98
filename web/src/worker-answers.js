// What the page's worker answers to each kind of request (PROTOCOL.md), as a
// plain function of the compiled module, so that node's tests run exactly
// what the worker runs. Every figure question goes to the C++: this file
// only routes requests and puts the library's entries together.

// A library figure's entry: its verdict and its small picture (the figure
// alone, without its exploded view).
function libraryEntry(core, { name, text }) {
  const entry = { name, file: `${name}.txt`, text };
  const verdict = core.verdict({ text });
  if (verdict.error !== undefined) return { ...entry, ...verdict };
  const { svg } = core.svg({ text, small: true, title: `The figure ${name}` });
  return { ...entry, ...verdict, svg };
}

// The entries of the library's figures ({name, text} each), in their order.
// The page is built with them made already (make-page.mjs runs this with
// the same module), so that opening it costs no count of the library.
export function libraryEntries(core, figures) {
  return figures.map((figure) => libraryEntry(core, figure));
}

const answers = {
  library: (core, library) => ({ figures: library }),
  read: (core, library, request) => core.read(request),
  verdict: (core, library, request) => core.verdict(request),
  solution: (core, library, request) => core.solution(request),
  svg: (core, library, request) => core.svg(request),
  write: (core, library, request) => core.write(request),
  palette: (core) => ({ paints: core.palette(), letters: core.pieceLetters() }),
  play: (core, library, request) => core.play(request),
  hint: (core, library, request) => core.hint(request),
  pieces: (core) => core.pieces(),
  identify: (core, library, request) => core.identify(request),
  puzzle: (core, library, request) => core.puzzle(request),
  puzzles: (core) => core.puzzles(),
};

// The answer's fields, without the id and kind the worker adds; `library`
// holds the library's entries.
export function answer(core, library, request) {
  const kind = request && request.kind;
  if (!Object.hasOwn(answers, kind)) {
    const words = `unknown kind of request: ${JSON.stringify(kind)}`;
    return { error: words, problem: words, line: 0, column: 0 };
  }
  return answers[kind](core, library, request);
}
