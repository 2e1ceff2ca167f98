// Puzzles' state changes under node: the given pieces go in as marks and the figure keeps its
// cubes and name, and the next puzzle given is never the one open, every other one possible.
import assert from "node:assert/strict";
import { test } from "node:test";

import { nextPuzzle, withGivenPieces } from "../../src/puzzles.js";
import { cubeList, stateOfFigure, withChanges } from "../../src/state.js";

test("the given pieces become marks on their cubes, the figure and its name kept", () => {
  const cells = [[0, 0, 0], [0, 0, 1], [0, 1, 0], [1, 0, 0]];
  const state = withChanges(stateOfFigure(cells, { T: [] }), { name: "cube", play: true });
  const next = withGivenPieces(state, [{ letter: "V", cells: [[0, 0, 0], [0, 0, 1], [0, 1, 0]] }]);
  assert.deepEqual(cubeList(next), [[0, 0, 0, "V"], [0, 0, 1, "V"], [0, 1, 0, "V"], [1, 0, 0, "#"]]);
  assert.equal(next.name, "cube");
  assert.equal(next.play, false);
});

test("the next puzzle is any but the open one", () => {
  for (const [count, open] of [[5, null], [5, 0], [5, 2], [5, 4], [2, 1]]) {
    const given = new Set();
    for (let draw = 0; draw < count; ++draw) given.add(nextPuzzle(count, open, () => draw / count));
    const others = [...Array(count).keys()].filter((index) => index !== open);
    assert.ok([...given].every((index) => others.includes(index)), `${count}, ${open}`);
    assert.equal(given.size, open === null ? count : count - 1, `${count}, ${open}`);
  }
  assert.equal(nextPuzzle(1, 0), 0);
});
