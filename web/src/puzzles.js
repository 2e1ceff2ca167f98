// Puzzles: "Make it a puzzle" asks the C++ puzzle maker (PROTOCOL.md: puzzle) for the fewest
// pieces that leave the figure one solution and puts them in as pre-placed pieces, the
// figure's marks, saying what was given in the C++'s words; "Give me a puzzle" opens one of
// the census's figures with exactly one solution that the page carries (PROTOCOL.md: puzzles),
// drawn at random, never the one open.

import { cubeKey, figureOf, withChanges, withCubes } from "./state.js";

// The pieces given put in the figure: the figure itself stays, and keeps its name.
export function withGivenPieces(state, pieces) {
  const cubes = { ...state.cubes };
  for (const { letter, cells } of pieces) for (const cell of cells) cubes[cubeKey(cell)] = letter;
  return withChanges(withCubes(state, cubes), { name: state.name, play: false });
}

// The index of the next puzzle to give: any but `open`'s when there are several; `random`
// gives a number in [0, 1).
export function nextPuzzle(count, open, random = Math.random) {
  if (count <= 1) return 0;
  if (open === null) return Math.floor(random() * count);
  const pick = Math.floor(random() * (count - 1));
  return pick >= open ? pick + 1 : pick;
}

export function createPuzzles({ worker, current, change, open, makeButton, giveButton, note }) {
  let noteFor = null; // the figure the note is about
  let puzzles = null;
  let opened = null; // the index of the puzzle given last

  const keyOf = (state) => JSON.stringify(figureOf(state));

  makeButton.addEventListener("click", async () => {
    const state = current();
    note.textContent = "Looking for the fewest pieces that leave one solution…";
    noteFor = keyOf(state);
    const answer = await worker.ask("puzzle", figureOf(state));
    // An edit meanwhile makes the answer another figure's; browsing does not.
    if (!answer || keyOf(current()) !== keyOf(state)) return;
    if (answer.error !== undefined) {
      note.textContent = answer.error;
      return;
    }
    note.textContent = answer.words;
    if (answer.pieces.length === 0) return;
    const next = withGivenPieces(current(), answer.pieces);
    noteFor = keyOf(next);
    change(next);
  });

  giveButton.addEventListener("click", async () => {
    if (puzzles === null) {
      const answer = await worker.ask("puzzles");
      if (!answer || answer.error !== undefined) return;
      puzzles = answer.puzzles;
    }
    if (puzzles.length === 0) return;
    opened = nextPuzzle(puzzles.length, opened);
    const entry = puzzles[opened];
    await open(entry.code, { source: entry.name, name: entry.name });
  });

  return {
    // The note goes with the figure it is about.
    show(state) {
      if (noteFor !== null && keyOf(state) !== noteFor) {
        note.textContent = "";
        noteFor = null;
      }
    },
  };
}
