// The page's state and its history, under node: an edit makes a new state
// and leaves the old one whole, undo and redo walk the edits, browsing a
// solution is no edit, and a figure goes to the worker as it came from it.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import {
  boundsOfCells,
  emptyState,
  figureOf,
  pushed,
  redone,
  replaced,
  startHistory,
  stateOfFigure,
  undone,
  withChanges,
  withCube,
  withoutCube,
} from "../../src/state.js";

describe("a state", () => {
  test("an edit makes a new state and leaves the one before it as it was", () => {
    const before = withCube(emptyState(), [0, 0, 0]);
    const after = withoutCube(withCube(before, [1, 0, 0], "T"), [0, 0, 0]);
    assert.deepEqual(before.cubes, { "0,0,0": "#" });
    assert.deepEqual(after.cubes, { "1,0,0": "T" });
    assert.throws(() => {
      before.cubes["2,0,0"] = "#";
    }, TypeError);
  });

  test("a changed figure goes back from the solution shown to the figure", () => {
    const onSolution = withChanges(withCube(emptyState(), [0, 0, 0]), { solution: 3, step: 2, list: "all" });
    const edited = withCube(onSolution, [0, 0, 1]);
    assert.equal(edited.solution, null);
    assert.equal(edited.step, null);
    assert.equal(edited.list, "all");
  });

  test("a figure read from a file goes to the worker as the same cells and marks", () => {
    const cells = [[1, 0, 0], [0, 0, 0], [0, -1, 2]];
    const marks = { T: [[0, 0, 1], [0, 0, 2]], V: [[2, 0, 0]] };
    const figure = figureOf(stateOfFigure(cells, marks));
    // Marked cubes are cubes of the figure; cells come in the order layer, row, cell.
    assert.deepEqual(figure.cells, [[0, -1, 2], [0, 0, 0], [0, 0, 1], [0, 0, 2], [1, 0, 0], [2, 0, 0]]);
    assert.deepEqual(figure.marks, marks);
  });

  test("the box around cells, which frames the view and the layer grid", () => {
    const cases = [
      [[], null],
      [[[2, -1, 3]], { min: [2, -1, 3], max: [2, -1, 3] }],
      [[[0, 5, -2, "#"], [3, -4, 1, "T"], [1, 0, 0, "#"]], { min: [0, -4, -2], max: [3, 5, 1] }],
    ];
    for (const [cells, bounds] of cases) assert.deepEqual(boundsOfCells(cells), bounds, JSON.stringify(cells));
  });
});

describe("undo and redo", () => {
  const empty = emptyState();
  const one = withCube(empty, [0, 0, 0]);
  const two = withCube(one, [0, 0, 1]);

  test("undo goes back over each edit to the first state, redo forward to the last", () => {
    let history = pushed(pushed(startHistory(empty), one), two);
    history = undone(history);
    assert.equal(history.present, one);
    history = undone(undone(history));
    assert.equal(history.present, empty, "nothing before the first state");
    history = redone(redone(redone(history)));
    assert.equal(history.present, two, "nothing after the last edit");
  });

  test("an edit after an undo drops what redo would have brought back", () => {
    const other = withCube(one, [1, 0, 0]);
    const history = pushed(undone(pushed(pushed(startHistory(empty), one), two)), other);
    assert.equal(redone(history).present, other);
    assert.equal(undone(history).present, one);
  });

  test("a click that changes nothing, or browsing a solution, is no step of its own", () => {
    const start = pushed(startHistory(empty), one);
    assert.equal(pushed(start, start.present), start);
    const browsing = replaced(start, withChanges(one, { solution: 2 }));
    assert.equal(browsing.present.solution, 2);
    assert.equal(undone(browsing).present, empty);
  });
});
