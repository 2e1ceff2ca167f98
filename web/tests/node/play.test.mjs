// The worker's answers to a player solving a figure by hand (play, hint, pieces), held to the
// native command line: the ways to finish after each piece put in are `soma count` of the
// figure file with those pieces pre-placed, and a hint always leads to a solution.
//
// SOMA_CORE names the compiled module, SOMA_CLI the native program, SOMA_FIGURES the figure
// library (the web preset's ctest sets all three).
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { describe, test } from "node:test";

import { answer } from "../../src/worker-answers.js";
import { core, scratch, SOMA_CLI, SOMA_FIGURES, startModule } from "./module-kit.mjs";
import { randomNumbers } from "./random-numbers.mjs";

startModule("play");

// What the page's worker answers (the same routing as in the worker).
function ask(kind, request = {}) {
  return answer(core, [], { kind, ...request });
}

const library = readdirSync(SOMA_FIGURES)
  .filter((file) => file.endsWith(".txt"))
  .sort()
  .map((file) => ({ name: file.slice(0, -4), text: readFileSync(join(SOMA_FIGURES, file), "utf8") }));

const key = (cell) => cell.join(",");

// The figure as the page holds it, with `placed` ({T: cells, ...}) put in.
function withPieces(cells, placed) {
  const marked = new Set(Object.values(placed).flat().map(key));
  return { cells: cells.filter((cell) => !marked.has(key(cell))), marks: placed };
}

// `soma count` of each position written as a figure file (its pieces as letters): the
// solution counts, in order, one run for all of them.
function cliCounts(positions) {
  const files = positions.map((position, k) => {
    const file = join(scratch, `position-${k}.txt`);
    writeFileSync(file, ask("write", position).text);
    return file;
  });
  const lines = execFileSync(SOMA_CLI, ["count", "--", ...files], { encoding: "utf8" }).trim().split("\n");
  return lines.map((line, k) => {
    const words = line.slice(files[k].length + 2);
    return { solutions: Number.parseInt(words, 10), words };
  });
}

// The play answer for a position with `placed` pieces put in, against the command line's count
// of it: its ways, its status and its words.
function assertLiveWords(play, count, placed) {
  assert.equal(play.ways, count.solutions, count.words);
  assert.equal(play.placed.length, placed);
  assert.equal(play.status, count.solutions === 0 ? "stuck" : placed === 7 ? "solved" : "open");
  if (count.solutions === 0) assert.match(play.words, /^no way to finish from here/);
  else if (placed === 7) assert.equal(play.words, "solved: congratulations, every piece is in place");
  else assert.equal(play.words, `still possible: ${count.solutions} ${count.solutions === 1 ? "way" : "ways"} to finish`);
}

const solvable = () => library.filter(({ text }) => ask("verdict", { text }).solutions > 0);

describe("the live words", () => {
  test("after each piece of a solution put in, the ways are the command line's count", () => {
    const positions = [];
    for (const { text } of solvable()) {
      const { cells } = ask("read", { text });
      const { solution } = ask("solution", { text, which: "all", index: 0 });
      const placed = {};
      positions.push({ figure: withPieces(cells, {}), placed: 0 });
      for (const { letter } of solution.steps) {
        placed[letter] = solution.pieces[letter];
        positions.push({ figure: withPieces(cells, { ...placed }), placed: Object.keys(placed).length });
      }
    }
    const counts = cliCounts(positions.map(({ figure }) => figure));
    positions.forEach(({ figure, placed }, k) => {
      assert.ok(counts[k].solutions > 0, counts[k].words);
      assertLiveWords(ask("play", figure), counts[k], placed);
    });
  });

  test("pieces from different solutions: the ways are the command line's count, or why there is none", () => {
    const random = randomNumbers(20270104);
    const { text } = library.find(({ name }) => name === "cube");
    const { cells } = ask("read", { text });
    const solutions = Array.from({ length: 40 }, (_, k) => ask("solution", { text, which: "all", index: k * 97 }).solution);
    const positions = [];
    for (let k = 0; k < 150; ++k) {
      const placed = {};
      const taken = new Set();
      for (let tries = 2 + random(5); tries > 0; --tries) {
        const letter = "ABLPTVZ"[random(7)];
        const piece = solutions[random(solutions.length)].pieces[letter];
        if (placed[letter] || piece.some((cell) => taken.has(key(cell)))) continue;
        placed[letter] = piece;
        piece.forEach((cell) => taken.add(key(cell)));
      }
      positions.push({ figure: withPieces(cells, placed), placed: Object.keys(placed).length });
    }
    const counts = cliCounts(positions.map(({ figure }) => figure));
    const kinds = new Set();
    positions.forEach(({ figure, placed }, k) => {
      const play = ask("play", figure);
      assertLiveWords(play, counts[k], placed);
      kinds.add(play.words.replace(/[\d,]+/g, "N"));
    });
    // Stuck for a piece with no room, for a cube cut off, and for no reason that shows.
    assert.ok([...kinds].some((words) => / fits nowhere$/.test(words)), [...kinds].join("\n"));
    assert.ok(kinds.has("no way to finish from here"), [...kinds].join("\n"));
  });

  test("a letter still being chosen places nothing and says how far it is", () => {
    const { text } = library.find(({ name }) => name === "cube");
    const { cells } = ask("read", { text });
    const T = ask("solution", { text, which: "all", index: 0 }).solution.pieces.T;
    const play = ask("play", withPieces(cells, { T: T.slice(0, 2) }));
    assert.equal(play.ways, 11520);
    assert.equal(play.placed, "");
    assert.deepEqual(play.unfinished, [{ letter: "T", words: "placing the T: 2 of its 4 cubes" }]);
  });

  test("a cube the words name is named where the page put it", () => {
    // A, B and Z put in so that the cube 1,2,0 is cut off from the rest.
    const shift = [4, -2, 7];
    const cells = [];
    for (let i = 0; i < 27; ++i) cells.push([Math.floor(i / 9), Math.floor(i / 3) % 3, i % 3]);
    const placed = {
      Z: [[1, 2, 1], [1, 2, 2], [2, 2, 0], [2, 2, 1]],
      A: [[0, 0, 0], [0, 0, 1], [0, 1, 1], [1, 0, 0]],
      B: [[0, 1, 0], [0, 2, 0], [0, 2, 1], [1, 1, 0]],
    };
    const move = (cell) => cell.map((c, axis) => c + shift[axis]);
    const moved = Object.fromEntries(Object.entries(placed).map(([letter, cubes]) => [letter, cubes.map(move)]));
    assert.equal(ask("play", withPieces(cells, placed)).words.match(/the cube ([\d,]+)/)[1], "1,2,0");
    assert.equal(ask("play", withPieces(cells.map(move), moved)).words.match(/the cube ([\d,]+)/)[1], "5,0,7");
  });

  test("a figure without 27 cubes is a problem", () => {
    const play = ask("play", { cells: [[0, 0, 0], [0, 0, 1]] });
    assert.equal(play.error, "2 cubes: 25 to add for the pieces ABLPTVZ (27 cubes)");
  });
});

describe("hints", () => {
  test("the first hint is the first piece of the first solution's building order", () => {
    for (const { name, text } of solvable()) {
      const { solution } = ask("solution", { text, which: "all", index: 0 });
      const hint = ask("hint", { text });
      const letter = solution.steps[0].letter;
      assert.deepEqual(hint, {
        hint: "place",
        piece: letter,
        cells: solution.pieces[letter],
        words: `hint: the ${letter} goes here`,
      }, name);
    }
  });

  test("hint after hint solves every figure of the library that has a solution", () => {
    for (const { name, text } of solvable()) {
      const { cells } = ask("read", { text });
      const placed = {};
      for (let k = 0; k < 7; ++k) {
        const hint = ask("hint", withPieces(cells, placed));
        assert.equal(hint.hint, "place", name);
        assert.equal(placed[hint.piece], undefined, `${name}: ${hint.piece} again`);
        placed[hint.piece] = hint.cells;
        assert.equal(ask("play", withPieces(cells, placed)).placed.length, k + 1, name);
      }
      const play = ask("play", withPieces(cells, placed));
      assert.equal(play.status, "solved", name);
      assert.equal(ask("hint", withPieces(cells, placed)).words, "nothing to hint: every piece is in place");
    }
  });

  test("stuck, the hint takes back pieces whose removal leaves a way to finish", () => {
    const { text } = library.find(({ name }) => name === "cube");
    const { cells } = ask("read", { text });
    const cases = [
      { placed: { V: [[0, 0, 0], [0, 0, 1], [0, 1, 0]] }, takeBack: "V" },
      {
        placed: {
          V: [[1, 2, 1], [2, 1, 1], [2, 2, 1]],
          A: [[0, 0, 0], [0, 0, 1], [0, 1, 0], [1, 1, 0]],
          B: [[1, 0, 1], [1, 1, 1], [1, 1, 2], [2, 0, 1]],
        },
        takeBack: "BV",
      },
    ];
    for (const { placed, takeBack } of cases) {
      assert.equal(ask("play", withPieces(cells, placed)).status, "stuck");
      const hint = ask("hint", withPieces(cells, placed));
      assert.equal(hint.hint, "takeBack");
      assert.equal(hint.pieces, takeBack);
      const kept = Object.fromEntries(Object.entries(placed).filter(([letter]) => !takeBack.includes(letter)));
      const after = ask("play", withPieces(cells, kept));
      assert.equal(after.status, "open");
      assert.equal(hint.waysAfter, after.ways);
    }
  });

  test("a figure with no solution has no hint", () => {
    for (const name of ["bridge", "exploded-cube", "pegboard"]) {
      const { text } = library.find((figure) => figure.name === name);
      assert.deepEqual(ask("hint", { text }), { hint: "none", words: "no hint: this figure has no solution" });
      assert.equal(ask("play", { text }).status, "stuck");
    }
  });
});

test("the tray's pictures: each piece alone in its own colours, with its number of cubes", () => {
  const { pieces } = ask("pieces");
  assert.deepEqual(
    pieces.map(({ letter, cubes }) => `${letter}${cubes}`),
    ["A4", "B4", "L4", "P4", "T4", "V3", "Z4"],
  );
  for (const { letter, svg } of pieces) {
    assert.match(svg, new RegExp(`^<svg [^]*<title>Piece ${letter}</title>[^]*</svg>\\n?$`));
    const paints = new Set([...svg.matchAll(/class="([A-Z])[0-2]"/g)].map((match) => match[1]));
    assert.deepEqual([...paints], [letter]);
  }
});
