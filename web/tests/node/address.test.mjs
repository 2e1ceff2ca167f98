// The address, under node: it gives back the figure text, the solution
// shown and whether the figure is being solved by hand, whatever bytes the text holds, and a damaged one gives nothing the
// page would show by mistake.
import assert from "node:assert/strict";
import { test } from "node:test";

import { addressOf, readAddress } from "../../src/address.js";

// A picture with what an address must encode: line breaks, spaces, a
// comment with #, &, = and %, and a letter beyond ASCII.
const picture = "Couche 1 :\nTT# ; a #comment & a=b 100% é\n###\n";

test("an address gives back the figure and the solution shown", () => {
  const cases = [
    [{ solution: null, list: "distinct" }, { solution: null, list: "distinct" }],
    [{ solution: null, list: "all" }, { solution: null, list: "distinct" }],
    [{ solution: 5, list: "distinct" }, { solution: 5, list: "distinct" }],
    [{ solution: 71, list: "all" }, { solution: 71, list: "all" }],
    [{ solution: null, list: "distinct", play: true }, { solution: null, list: "distinct", play: true }],
  ];
  for (const [state, shown] of cases) {
    const address = addressOf(picture, state);
    assert.match(address, /^#figure=[^&#\s]+(&solution=\d+(&list=all)?)?(&play)?$/, address);
    assert.deepEqual(readAddress(address), { figure: picture, unfinished: false, name: null, play: false, ...shown }, address);
  }
});

test("an unfinished figure's address gives back its text as unfinished, a name comes back with either", () => {
  const cases = [
    [{ solution: null, list: "distinct", name: null }, { unfinished: true }, { unfinished: true, solution: null, name: null }],
    // A figure short of its cubes has no solution to show.
    [{ solution: 3, list: "all", name: "my tower & more" }, { unfinished: true }, { unfinished: true, solution: null, name: "my tower & more" }],
    [{ solution: 2, list: "distinct", name: "dog" }, {}, { unfinished: false, solution: 2, name: "dog" }],
  ];
  for (const [state, options, shown] of cases) {
    const address = addressOf(picture, state, options);
    assert.match(address, options.unfinished ? /^#unfinished=/ : /^#figure=/, address);
    const read = readAddress(address);
    assert.deepEqual({ figure: read.figure, unfinished: read.unfinished, solution: read.solution, name: read.name }, { figure: picture, ...shown }, address);
  }
});

test("a damaged address shows the figure alone, or nothing", () => {
  const figure = `#figure=${encodeURIComponent(picture)}`;
  const alone = { figure: picture, solution: null, list: "distinct" };
  // Without a figure the page opens nothing: the other fields do not matter.
  const cases = [
    ["no figure", "#solution=3", { figure: null }],
    ["an empty address", "", { figure: null }],
    ["a solution that is no number", `${figure}&solution=two`, alone],
    ["solution 0", `${figure}&solution=0`, alone],
    ["a negative solution", `${figure}&solution=-4`, alone],
    ["a list of no known kind", `${figure}&solution=2&list=some`, { ...alone, solution: 2 }],
  ];
  for (const [name, hash, expected] of cases) {
    const read = readAddress(hash);
    const compared = Object.fromEntries(Object.keys(expected).map((field) => [field, read[field]]));
    assert.deepEqual(compared, expected, name);
  }
});

test("an encoding that does not decode is refused, for the page to say so", () => {
  assert.throws(() => readAddress("#figure=%E0%A4%A&solution=1"), URIError);
});
