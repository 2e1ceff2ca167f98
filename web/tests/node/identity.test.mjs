// The compiled module's answers about which figure it is and its puzzle, held to the native
// command line: identify's code, name and match for every library figure turned and mirrored at
// random, a code read where a text goes, the puzzle maker's pieces and words for every library
// figure read back as one solution, and the census's puzzles the page carries, each one
// solution by `soma count`.
//
// SOMA_CORE, SOMA_CLI and SOMA_FIGURES as for bindings.test.mjs (the web preset's ctest sets them).
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";

import { core, scratch, soma, SOMA_CLI, SOMA_FIGURES, startModule } from "./module-kit.mjs";
import { randomNumbers } from "./random-numbers.mjs";

startModule("identity");

const jsonLines = (text) => text.trim().split("\n").map((line) => JSON.parse(line));

// The library's figures that the reader takes, as their coordinate lines.
const library = readdirSync(SOMA_FIGURES)
  .filter((file) => file.endsWith(".txt"))
  .sort()
  .map((file) => ({ name: file.slice(0, -4), text: readFileSync(join(SOMA_FIGURES, file), "utf8") }))
  .filter(({ name }) => name !== "repeated-cube");

const cellsOfText = (text) =>
  text.trim().split("\n").filter((line) => /^-?\d/.test(line)).map((line) => line.split(",").map(Number));

// One of the 48 axis isometries, drawn at random: a permutation of the axes and a sign for each;
// `mirror` asks for an odd one (a turn after a reflection).
function randomIsometry(random, mirror) {
  const permutations = [[0, 1, 2], [1, 2, 0], [2, 0, 1], [0, 2, 1], [2, 1, 0], [1, 0, 2]];
  for (;;) {
    const axes = permutations[random(6)];
    const signs = [0, 1, 2].map(() => (random(2) ? -1 : 1));
    // The last three permutations swap two axes: each swap, and each sign turned, reflects.
    const odd = (permutations.indexOf(axes) >= 3) !== (signs.filter((s) => s < 0).length % 2 === 1);
    if (odd === mirror) return (cell) => axes.map((axis, k) => signs[k] * cell[axis]);
  }
}

function file(name, text) {
  const path = join(scratch, name);
  writeFileSync(path, text);
  return path;
}

test("every library figure turned and mirrored at random is named as soma identify names it", () => {
  const random = randomNumbers(27);
  const cases = [];
  for (const { name, text } of library) {
    for (const mirror of [false, true]) {
      const move = randomIsometry(random, mirror);
      const moved = cellsOfText(text).map(move);
      // Back to 0 on every axis: a coordinate file's numbers are digits.
      const low = [0, 1, 2].map((axis) => Math.min(...moved.map((cell) => cell[axis])));
      const cells = moved.map((cell) => cell.map((c, axis) => c - low[axis]));
      cases.push({ name, mirror, cells, path: file(`${name}-${mirror ? "mirrored" : "turned"}.txt`, cells.map((c) => c.join(",")).join("\n") + "\n") });
    }
  }
  const natives = jsonLines(soma("identify", "--json", ...cases.map((c) => c.path)));
  cases.forEach((c, k) => {
    const page = core.identify({ cells: c.cells });
    const native = natives[k];
    assert.equal(page.code, native.code, `${c.path}: ${native.error}`);
    assert.equal(page.mirrorCode, native.mirror_code, c.path);
    assert.equal(page.name, native.name, c.path);
    assert.equal(page.match, native.match, c.path);
    assert.equal(page.name, c.name, c.path);
    // A figure that is its own mirror image is only ever turned; a chiral one mirrored is the
    // entry's mirror image.
    const expected = c.mirror && native.chiral ? "mirrored" : native.match === "same" ? null : "turned";
    assert.equal(page.words, `this is the ${c.name}${expected ? `, ${expected}` : ""}`, c.path);
  });
});

test("a figure the catalogue does not hold is not in the catalogue, and pieces placed in it change nothing", () => {
  const cube = cellsOfText(library.find((figure) => figure.name === "cube").text);
  // The cube with one corner moved on top: a figure of 27 cubes the library lacks.
  const cells = [...cube.filter(([x, y, z]) => !(x === 2 && y === 2 && z === 2)), [3, 0, 0]];
  const native = jsonLines(soma("identify", "--json", file("other.txt", cells.map((c) => c.join(",")).join("\n"))))[0];
  const page = core.identify({ cells });
  assert.equal(page.words, "not in the catalogue");
  assert.equal(native.name, null);
  assert.equal(page.code, native.code);
  const marked = core.identify({ cells, marks: { V: [[0, 0, 0], [0, 0, 1], [0, 1, 0]] } });
  assert.equal(marked.code, page.code);
});

test("a code goes where a figure's text goes, and a wrong one says why as convert does", () => {
  const dog = core.identify({ text: library.find((figure) => figure.name === "dog").text });
  const read = core.read({ text: `  ${dog.mirrorCode}\n` });
  assert.equal(core.identify({ cells: read.cells }).words, "this is the dog, mirrored");
  assert.equal(core.verdict({ text: dog.code }).verdict, "71 solutions, 71 distinct");
  const wrong = "v1-a-3x3x3-zzzzzz";
  const answer = core.read({ text: wrong, name: "link" });
  let native;
  try {
    execFileSync(SOMA_CLI, ["convert", wrong], { encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] });
  } catch (failure) {
    native = failure.stderr.trim();
  }
  assert.equal(`${wrong}: no such file, and ${answer.problem}`, native);
  assert.equal(answer.diagnostic, `link: ${answer.problem}`);
});

// The figure with the given pieces as marks, as the page puts them in.
function withGiven(text, pieces) {
  const marks = {};
  for (const { letter, cells } of pieces) marks[letter] = cells;
  return { cells: cellsOfText(text), marks };
}

test("every library figure made a puzzle gives soma puzzle's pieces and words, and one solution once they are in", () => {
  for (const { name, text } of library) {
    const path = join(SOMA_FIGURES, `${name}.txt`);
    const native = JSON.parse(soma("puzzle", "--json", path));
    const page = core.puzzle({ text });
    if (native.error !== undefined) {
      assert.equal(page.status, "none", name);
      assert.equal(page.words, native.error, name);
      assert.deepEqual(page.pieces, [], name);
      continue;
    }
    // The library's files start at 0 on every axis, so the box's cells are the file's.
    assert.deepEqual(page.pieces, native.pieces, name);
    assert.equal(page.solutions, native.solutions, name);
    assert.equal(page.solution, native.solution, name);
    assert.equal(page.smallerSets, native.smaller_sets, name);
    const comment = native.picture.split("\n").filter((line) => line.startsWith("; ")).map((line) => line.slice(2));
    assert.equal(page.words, comment.join("; ").replace(/^a puzzle of [^:]*: /, ""), name);
    assert.equal(core.verdict(withGiven(text, page.pieces)).verdict, "1 solution, 1 distinct", name);
  }
});

test("the census's puzzles the page carries have one solution each by soma count, and distinct codes", () => {
  const { puzzles } = core.puzzles();
  assert.ok(puzzles.length > 0 && puzzles.length <= 400);
  assert.equal(new Set(puzzles.map((entry) => entry.code)).size, puzzles.length);
  const paths = puzzles.map((entry, k) => file(`puzzle-${k}.txt`, core.write({ text: entry.code }).text));
  const counts = jsonLines(soma("count", "--json", ...paths));
  counts.forEach((count, k) => assert.equal(count.solutions, 1, puzzles[k].code));
  for (const entry of puzzles) assert.match(entry.source, /^census-\d+x\d+x\d+$/);
});
