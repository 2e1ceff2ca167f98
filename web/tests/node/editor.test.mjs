// What a click does to the figure, under node: each tool in the layer grid
// and in the 3D view, from a small figure of a plain cube and a cube of T.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { clickCell, clickFace, droppedLayer } from "../../src/editor.js";
import { stateOfFigure } from "../../src/state.js";

// A plain cube at 0,0,0 and a cube of T at 0,0,1.
const start = stateOfFigure([[0, 0, 0]], { T: [[0, 0, 1]] });
const add = { tool: "add", letter: "T", remove: false };
const remove = { tool: "remove", letter: "T", remove: false };
const shift = { tool: "add", letter: "T", remove: true };
const placeT = { tool: "place", letter: "T", remove: false };
const placeV = { tool: "place", letter: "V", remove: false };

describe("a click in the layer grid", () => {
  const cases = [
    ["Add on an empty cell puts a cube there", [0, 1, 0], add, { "0,0,0": "#", "0,0,1": "T", "0,1,0": "#" }],
    ["Add on a cube takes it away", [0, 0, 0], add, { "0,0,1": "T" }],
    ["Remove on a cube takes it away", [0, 0, 1], remove, { "0,0,0": "#" }],
    ["Shift with Add takes a cube away", [0, 0, 0], shift, { "0,0,1": "T" }],
    ["Place marks a plain cube", [0, 0, 0], placeT, { "0,0,0": "T", "0,0,1": "T" }],
    ["Place on a cube of its piece makes it plain", [0, 0, 1], placeT, { "0,0,0": "#", "0,0,1": "#" }],
    ["Place on a cube of another piece marks it anew", [0, 0, 1], placeV, { "0,0,0": "#", "0,0,1": "V" }],
    ["Place on an empty cell puts a marked cube there", [1, 0, 0], placeV, { "0,0,0": "#", "0,0,1": "T", "1,0,0": "V" }],
  ];
  for (const [name, cell, tool, cubes] of cases) {
    test(name, () => assert.deepEqual(clickCell(start, cell, tool).cubes, cubes));
  }

  test("Remove on an empty cell leaves the state itself, so undo gets no step", () => {
    assert.equal(clickCell(start, [2, 2, 2], remove), start);
  });
});

describe("a click in the 3D view", () => {
  // The face of 0,0,0 towards the viewer, and a ground cell beside it.
  const front = { cell: [0, 0, 0], against: [0, 1, 0] };
  const ground = { cell: [0, -1, 0], against: [0, -1, 0] };
  const cases = [
    ["Add on a face puts a cube against it", front, add, { "0,0,0": "#", "0,0,1": "T", "0,1,0": "#" }],
    ["Add on the ground puts a cube on that cell", ground, add, { "0,-1,0": "#", "0,0,0": "#", "0,0,1": "T" }],
    ["Remove takes the cube clicked away", front, remove, { "0,0,1": "T" }],
    ["Shift with Add takes the cube clicked away", front, shift, { "0,0,1": "T" }],
    ["Place marks the cube clicked", front, placeV, { "0,0,0": "V", "0,0,1": "T" }],
    ["Place on the ground puts a marked cube there", ground, placeV, { "0,-1,0": "V", "0,0,0": "#", "0,0,1": "T" }],
  ];
  for (const [name, pick, tool, cubes] of cases) {
    test(name, () => assert.deepEqual(clickFace(start, pick, tool).cubes, cubes));
  }

  test("a click that changes nothing leaves the state itself", () => {
    // Against the face of 0,0,0 that touches the cube of T, and Remove on the ground.
    assert.equal(clickFace(start, { cell: [0, 0, 0], against: [0, 0, 1] }, add), start);
    assert.equal(clickFace(start, ground, remove), start);
  });
});

test("dropping a layer takes its cubes away and brings the layers above down", () => {
  const tower = stateOfFigure([[0, 0, 0], [1, 0, 0], [1, 1, 0], [2, 0, 0]], { L: [[3, 0, 0]] });
  assert.deepEqual(droppedLayer(tower, 1).cubes, { "0,0,0": "#", "1,0,0": "#", "2,0,0": "L" });
  assert.deepEqual(droppedLayer(tower, 3).cubes, { "0,0,0": "#", "1,0,0": "#", "1,1,0": "#", "2,0,0": "#" });
});
