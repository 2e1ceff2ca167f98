// What a click and a hint do to a figure being solved by hand, under node: the tray's chosen
// piece gains a plain cube, gives one back, moves when it was in place elsewhere; a piece in
// place comes out whole; a hint puts its piece in or takes pieces back.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { hinted, playClick } from "../../src/play.js";
import { stateOfFigure } from "../../src/state.js";

// Plain cubes at 0,0,0 and 0,0,1; a V in place at 1,*,*; two cubes of a T being placed.
const start = stateOfFigure([[0, 0, 0], [0, 0, 1]], {
  V: [[1, 0, 0], [1, 0, 1], [1, 1, 0]],
  T: [[2, 0, 0], [2, 0, 1]],
});
const V = { "1,0,0": "V", "1,0,1": "V", "1,1,0": "V" };
const plainV = { "1,0,0": "#", "1,0,1": "#", "1,1,0": "#" };
const T = { "2,0,0": "T", "2,0,1": "T" };
const plainT = { "2,0,0": "#", "2,0,1": "#" };

describe("a click while solving", () => {
  const cases = [
    ["a plain cube joins the chosen piece", [0, 0, 0], "T", { "0,0,0": "T", "0,0,1": "#", ...V, ...T }],
    ["a cube of the piece being chosen goes back to plain", [2, 0, 1], "T", { "0,0,0": "#", "0,0,1": "#", ...V, "2,0,0": "T", "2,0,1": "#" }],
    ["a piece in place comes out whole", [1, 0, 1], "T", { "0,0,0": "#", "0,0,1": "#", ...plainV, ...T }],
    ["the chosen piece in place comes out whole too", [1, 1, 0], "V", { "0,0,0": "#", "0,0,1": "#", ...plainV, ...T }],
    ["another letter's cubes come out whole", [2, 0, 0], "Z", { "0,0,0": "#", "0,0,1": "#", ...V, ...plainT }],
    ["the chosen piece in place moves to a plain cube", [0, 0, 1], "V", { "0,0,0": "#", "0,0,1": "V", ...plainV, ...T }],
    ["an empty cell changes nothing", [5, 5, 5], "T", { "0,0,0": "#", "0,0,1": "#", ...V, ...T }],
  ];
  for (const [name, cell, letter, cubes] of cases) {
    test(name, () => assert.deepEqual(playClick(start, cell, { letter, placed: "V" }).cubes, cubes));
  }
});

describe("a hint", () => {
  test("puts its piece in, the cubes of its letter elsewhere made plain", () => {
    const hint = { hint: "place", piece: "T", cells: [[0, 0, 0], [0, 0, 1], [2, 0, 0], [2, 0, 1]] };
    assert.deepEqual(hinted(start, hint).cubes, { "0,0,0": "T", "0,0,1": "T", ...V, ...T });
    const moved = { hint: "place", piece: "V", cells: [[0, 0, 0], [0, 0, 1], [2, 0, 0]] };
    assert.deepEqual(hinted(start, moved).cubes, { "0,0,0": "V", "0,0,1": "V", ...plainV, "2,0,0": "V", "2,0,1": "T" });
  });

  test("takes its pieces back", () => {
    assert.deepEqual(hinted(start, { hint: "takeBack", pieces: "TV" }).cubes, { "0,0,0": "#", "0,0,1": "#", ...plainV, ...plainT });
    assert.equal(hinted(start, { hint: "solved" }), start);
  });
});
