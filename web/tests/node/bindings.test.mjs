// The compiled module the page's worker runs, held to the native command
// line: for every figure of the library and for random figures, the page's
// verdict, counts, reader errors and pictures are those of `soma count
// --distinct` and `soma draw` for the same file.
//
// SOMA_CORE names the compiled module, SOMA_CLI the native program,
// SOMA_FIGURES the figure library (the web preset's ctest sets all three).
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import { readdirSync, readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { describe, test } from "node:test";

import { answer, libraryEntries } from "../../src/worker-answers.js";
import { core, scratch, soma, SOMA_CLI, SOMA_FIGURES, startModule } from "./module-kit.mjs";
import { randomNumbers } from "./random-numbers.mjs";

startModule("page");

function countsOf(files) {
  return soma("count", "--distinct", "--json", "--", ...files)
    .trim()
    .split("\n")
    .map((line) => JSON.parse(line));
}

function textLinesOf(files) {
  return soma("count", "--distinct", "--", ...files).trim().split("\n");
}

const library = readdirSync(SOMA_FIGURES)
  .filter((file) => file.endsWith(".txt"))
  .sort()
  .map((file) => ({ file: join(SOMA_FIGURES, file), name: file.slice(0, -4) }));

// What the page shows for a figure file, against what the command line says
// of the same file.
function assertSameVerdict(verdict, native, textLine, file) {
  if (native.status === "error") {
    assert.equal(verdict.problem, native.error, file);
    assert.equal(verdict.line, native.line ?? 0, file);
    assert.equal(verdict.column, native.column ?? 0, file);
    return;
  }
  assert.equal(verdict.verdict, textLine.slice(file.length + 2), file);
  assert.equal(verdict.status, native.status, file);
  assert.equal(verdict.solutions, native.solutions, file);
  assert.equal(verdict.distinct, native.distinct, file);
  assert.equal(verdict.symmetries, native.symmetries, file);
  assert.equal(verdict.parity, native.parity, file);
  assert.equal(verdict.placements, native.placements, file);
  assert.equal(verdict.reason, native.reason ?? "", file);
}

function assertSameVerdicts(files, verdicts) {
  const natives = countsOf(files);
  const lines = textLinesOf(files);
  let line = 0;
  files.forEach((file, k) => {
    // A file in error has no line on standard output.
    const textLine = natives[k].status === "error" ? "" : lines[line++];
    assertSameVerdict(verdicts[k], natives[k], textLine, file);
  });
}

// 27 cubes grown face to face from one cube inside a box of the given size;
// the many shapes it makes include refused ones and ones without solutions.
function randomFigure(random, size) {
  const key = ([x, y, z]) => `${x},${y},${z}`;
  const cells = [[random(size[0]), random(size[1]), random(size[2])]];
  const taken = new Set(cells.map(key));
  const steps = [[1, 0, 0], [-1, 0, 0], [0, 1, 0], [0, -1, 0], [0, 0, 1], [0, 0, -1]];
  while (cells.length < 27) {
    const from = cells[random(cells.length)];
    const step = steps[random(6)];
    const next = from.map((c, axis) => c + step[axis]);
    const inside = next.every((c, axis) => c >= 0 && c < size[axis]);
    if (inside && !taken.has(key(next))) {
      taken.add(key(next));
      cells.push(next);
    }
  }
  return cells;
}

function cellSet(cells) {
  return new Set(cells.map((cell) => cell.join(",")));
}

function scratchFile(name, text) {
  const file = join(scratch, name);
  writeFileSync(file, text);
  return file;
}

describe("the library", () => {
  test("every figure gets the command line's verdict and counts", () => {
    const verdicts = library.map(({ file }) => core.verdict({ text: readFileSync(file, "utf8") }));
    assertSameVerdicts(
      library.map(({ file }) => file),
      verdicts,
    );
  });

  test("every figure's picture is the one soma draw makes", () => {
    for (const { file } of library) {
      const text = readFileSync(file, "utf8");
      const native = soma("draw", file);
      const page = core.svg({ text, title: `The figure ${file}` });
      if (page.error !== undefined) {
        assert.equal(native, "", file);
        continue;
      }
      assert.equal(page.svg, native, file);
    }
  });

  test("the first solution, its building steps and its text are the command line's", () => {
    for (const { file } of library) {
      const text = readFileSync(file, "utf8");
      const { solution, solutions } = core.solution({ text, which: "all", index: 0 });
      if (!solutions) continue;
      assert.equal(solution.number, 1);
      const picture = core.svg({ text, which: "all", index: 0, title: `Solution 1 of ${file}` });
      assert.equal(picture.svg, soma("draw", "--solution", "1", file), file);
      const steps = core.svg({
        text,
        which: "all",
        index: 0,
        steps: true,
        title: `Building solution 1 of ${file}`,
      });
      assert.equal(steps.svg, soma("draw", "--steps", "--solution", "1", file), file);
      const shown = soma("solve", "--show", "1", file);
      assert.ok(shown.includes(solution.text), `${file}: ${solution.text} not in ${shown}`);
    }
  });

  test("the library's entries carry each figure's verdict and small picture", () => {
    const figures = library.map(({ file, name }) => ({ name, text: readFileSync(file, "utf8") }));
    const answered = libraryEntries(core, figures);
    assert.deepEqual(
      answered.map((entry) => entry.name),
      library.map(({ name }) => name),
    );
    assertSameVerdicts(
      library.map(({ file }) => file),
      answered,
    );
    for (const entry of answered) {
      if (entry.error !== undefined) continue;
      assert.match(entry.svg, /^<svg [^]*<\/svg>\n?$/, entry.name);
      assert.ok(entry.svg.length < core.svg({ text: entry.text }).svg.length, entry.name);
    }
  });
});

describe("random figures", () => {
  const random = randomNumbers(20261225);
  const sizes = [[3, 3, 3], [2, 4, 4], [3, 3, 4], [4, 4, 2], [1, 5, 6], [5, 3, 3], [6, 6, 6]];
  const figures = Array.from({ length: 60 }, (_, k) => randomFigure(random, sizes[k % sizes.length]));

  test("as cells and as written files, they get the command line's verdict", () => {
    const files = figures.map((cells, k) => {
      const written = core.write({ cells });
      assert.equal(written.error, undefined, written.error);
      return scratchFile(`random-${k}.txt`, written.text);
    });
    assertSameVerdicts(
      files,
      figures.map((cells) => core.verdict({ cells })),
    );
    const verdicts = figures.map((cells) => core.verdict({ cells }).verdict);
    assert.ok(new Set(verdicts).size > 10, `too few kinds of verdict: ${[...new Set(verdicts)]}`);
  });

  test("a piece of a solution pre-placed gives the command line's verdict for its picture", () => {
    const solvable = figures.filter((cells) => core.verdict({ cells }).solutions > 0).slice(0, 12);
    assert.ok(solvable.length >= 5);
    const requests = solvable.flatMap((cells, k) => {
      const { solution } = core.solution({ cells, which: "distinct", index: 0 });
      const letter = "ABLPTVZ"[k % 7];
      const marked = cellSet(solution.pieces[letter]);
      const plain = cells.filter((cell) => !marked.has(cell.join(",")));
      return [{ cells: plain, marks: { [letter]: solution.pieces[letter] } }];
    });
    const files = requests.map((request, k) => scratchFile(`marked-${k}.txt`, core.write(request).text));
    assertSameVerdicts(
      files,
      requests.map((request) => core.verdict(request)),
    );
    // The figure's picture shows the placed piece in its colour, as soma draw does.
    requests.slice(0, 4).forEach((request, k) => {
      const picture = core.svg({ ...request, title: `The figure ${files[k]}` }).svg;
      assert.equal(picture, soma("draw", files[k]), files[k]);
    });
  });

  test("solutions come back in the page's coordinates and cover the figure", () => {
    const shift = [5, -3, 11];
    for (const cells of figures.slice(0, 20)) {
      const moved = cells.map((cell) => cell.map((c, axis) => c + shift[axis]));
      assert.deepEqual(core.verdict({ cells: moved }), core.verdict({ cells }));
      const { solution } = core.solution({ cells: moved, which: "all", index: 0 });
      if (!solution) continue;
      const covered = Object.values(solution.pieces).flat();
      assert.equal(covered.length, 27);
      assert.deepEqual(cellSet(covered), cellSet(moved));
    }
  });
});

describe("reading and writing", () => {
  test("a written figure reads back to the same cells and marks", () => {
    const cells = [];
    for (let x = 0; x < 3; x++) for (let y = 0; y < 3; y++) for (let z = 0; z < 3; z++) cells.push([x, y, z]);
    const marks = { V: [[0, 0, 0], [0, 0, 1], [0, 1, 0]] };
    const plain = cells.filter((cell) => !cellSet(marks.V).has(cell.join(",")));
    const { text } = core.write({ cells: plain, marks });
    const read = core.read({ text });
    assert.equal(read.format, "picture");
    assert.deepEqual(cellSet(read.cells), cellSet(cells));
    assert.deepEqual(read.marks, marks);
    const coordinates = core.read({ text: readFileSync(join(SOMA_FIGURES, "cube.txt"), "utf8") });
    assert.equal(coordinates.format, "coordinates");
    assert.deepEqual(cellSet(coordinates.cells), cellSet(cells));
  });

  // The page's link to a figure still being built: any number of cubes up
  // to the readers' widest bound, and nothing the ordinary reader would take
  // as a finished figure.
  test("an unfinished figure is written and read back with its marks, only as unfinished, and said not finished", () => {
    const figures = [
      ["one cube", [[0, 0, 0]], {}],
      ["three cubes, one marked T", [[0, 0, 0], [0, 0, 1], [1, 0, 1]], { T: [[0, 0, 1]] }],
      ["cubes below 0", [[-1, -2, 3], [0, -2, 3]], {}],
    ];
    for (const [name, cells, marks] of figures) {
      const { text, error, finished } = core.write({ cells, marks, unfinished: true });
      assert.equal(error, undefined, name);
      assert.equal(finished, false, name);
      const read = core.read({ text, unfinished: true });
      const shift = read.cells.reduce((low, cell) => low.map((value, axis) => Math.min(value, cell[axis])));
      const low = cells.reduce((least, cell) => least.map((value, axis) => Math.min(value, cell[axis])));
      const moved = (list) => list.map((cell) => cell.map((value, axis) => value - shift[axis] + low[axis]));
      assert.deepEqual(cellSet(moved(read.cells)), cellSet(cells), name);
      for (const [letter, markedCells] of Object.entries(marks)) {
        assert.deepEqual(cellSet(moved(read.marks[letter])), cellSet(markedCells), name);
      }
      assert.match(core.read({ text }).error, /a figure has exactly 27/, name);
    }
    const tooMany = [];
    for (let z = 0; z < 65; ++z) tooMany.push([z % 2, Math.floor(z / 2) % 26, Math.floor(z / 52)]);
    assert.ok(core.write({ cells: tooMany, unfinished: true }).error !== undefined, "65 cubes");
    const cube = [];
    for (let x = 0; x < 3; ++x) for (let y = 0; y < 3; ++y) for (let z = 0; z < 3; ++z) cube.push([x, y, z]);
    assert.equal(core.write({ cells: cube, unfinished: true }).finished, true, "the cube, with its 27 cubes");
    assert.equal(core.write({ cells: cube.slice(1), unfinished: true }).finished, false, "the cube less one");
  });

  // Bad files, each with the command line's own words, line and column.
  const badFiles = [
    ["a stray character", "Couche 1 :\n#?#\n"],
    ["too few cubes", "Couche 1 :\n###\n"],
    ["a coordinate out of range", "0,0,12\n"],
    ["a marked piece that is not its piece", "Couche 1 :\nTTT#\nT###\n#######\n#######\n#####\n"],
    ["an empty text", ""],
    ["ten megabytes of one line", "#".repeat(10 * 1024 * 1024)],
    ["ten megabytes of lines", "Couche 1 :\n" + "#\n".repeat(5 * 1024 * 1024)],
    ["ten megabytes of blanks", " ".repeat(10 * 1024 * 1024)],
    ["ten megabytes of coordinates", "0,0,0\n".repeat(2 * 1024 * 1024)],
  ];
  test("a bad file is refused with the reader's message, line and column", () => {
    const files = badFiles.map(([, text], k) => scratchFile(`bad-${k}.txt`, text));
    const verdicts = badFiles.map(([, text]) => core.verdict({ text }));
    for (const [k, verdict] of verdicts.entries()) {
      assert.ok(verdict.error !== undefined, `${badFiles[k][0]}: ${JSON.stringify(verdict)}`);
    }
    assertSameVerdicts(files, verdicts);
  });

  test("a text the page names and cannot read gets the line the command line prints for it", () => {
    // The reader alone does not check a marked piece's shape: that file
    // reads, and its verdict says what is wrong.
    const unreadable = badFiles.filter(([name]) => name !== "a marked piece that is not its piece");
    for (const [name, text] of unreadable) {
      const file = scratchFile(`unreadable-${name.replaceAll(" ", "-")}.txt`, text);
      const native = spawnSync(SOMA_CLI, ["count", file], { encoding: "utf8" });
      assert.equal(native.status, 1, name);
      assert.equal(core.read({ text, name: file }).diagnostic, native.stderr.trimEnd(), name);
    }
    const readable = core.read({ text: readFileSync(join(SOMA_FIGURES, "cube.txt"), "utf8"), name: "cube" });
    assert.equal(readable.diagnostic, undefined);
  });

  test("a request the page got wrong is answered with what is wrong", () => {
    const wrong = [
      [{ cells: [[0, 0]] }, /not \[x, y, z\]/],
      [{ cells: [[0, 0, 0.5]] }, /not a whole number/],
      [{ cells: [[0, 0, 0], [0, 0, 40]] }, /wider than 27 cubes/],
      [{ cells: [], marks: { Q: [[0, 0, 0]] } }, /'Q' is not a piece's letter/],
      [{ text: readFileSync(join(SOMA_FIGURES, "cube.txt"), "utf8"), index: 240 }, /no solution 240 among 240/],
    ];
    for (const [request, message] of wrong) {
      const kind = request.index === undefined ? "verdict" : "solution";
      assert.match(answer(core, [], { kind, ...request }).error, message);
    }
    assert.match(answer(core, [], { kind: "solve" }).error, /unknown kind of request: "solve"/);
  });
});

describe("a figure being built", () => {
  test("the verdict counts the cubes until there are 27", () => {
    const cube = (n) => Array.from({ length: n }, (_, k) => [Math.floor(k / 9), Math.floor(k / 3) % 3, k % 3]);
    const wide = Array.from({ length: 30 }, (_, k) => [0, Math.floor(k / 6), k % 6]);
    assert.equal(core.verdict({ cells: [] }).verdict, "0 cubes: 27 to add");
    assert.equal(core.verdict({ cells: cube(1) }).verdict, "1 cube: 26 to add");
    assert.equal(core.verdict({ cells: cube(24) }).verdict, "24 cubes: 3 to add");
    assert.equal(core.verdict({ cells: wide }).verdict, "30 cubes: 3 too many");
    assert.equal(core.verdict({ cells: cube(27) }).verdict, "11520 solutions, 240 distinct");
  });

  test("a file's cells and the cube its verdict names are in the file's coordinates", () => {
    const cells = [];
    for (let k = 0; k < 26; k++) cells.push([4 + Math.floor(k / 9), 2 + (Math.floor(k / 3) % 3), 5 + (k % 3)]);
    cells.push([4, 2, 9]);
    const text = cells.map((cell) => cell.join(",")).join("\n") + "\n";
    assert.deepEqual(cellSet(core.read({ text }).cells), cellSet(cells));
    assertSameVerdicts([scratchFile("far.txt", text)], [core.verdict({ text })]);
    assert.match(core.verdict({ text }).verdict, /\bcube 4,2,9\b/);
  });

  test("a cube the verdict names is named where the page put it", () => {
    const cells = [];
    for (let k = 0; k < 26; k++) cells.push([Math.floor(k / 9), Math.floor(k / 3) % 3, k % 3]);
    cells.push([0, 0, 4]);
    const file = scratchFile("apart.txt", core.write({ cells }).text);
    assertSameVerdicts([file], [core.verdict({ cells })]);
    assert.match(core.verdict({ cells }).verdict, /\bcube 0,0,4\b/);
    const moved = cells.map(([x, y, z]) => [x + 5, y - 3, z + 11]);
    assert.match(core.verdict({ cells: moved }).verdict, /\bcube 5,-3,15\b/);
  });

  test("marked cubes that are not their piece get the shape check's words", () => {
    const verdict = core.verdict({ cells: [[0, 0, 0]], marks: { T: [[0, 0, 1], [0, 0, 2]] } });
    assert.equal(verdict.cubes, 3);
    assert.equal(verdict.marksProblem, "the 2 cells marked T are not a T");
  });

  // The dog's first solution, layer by layer (soma solve --show 1):
  //   layer 1   B - - A -    layer 2   T P L L -    layer 3   T P P L V    layer 4   T - - L V
  //             B - - A -              B B A A -              T P Z Z V              - - - Z Z
  // A and B stand on the table, L on A, P on B and L, T on B; V, at the end
  // of layers 3 and 4, has no cube under it (layer 2 ends before it), so it
  // must be held, and it comes before Z, whose last cube stands over it.
  test("in the dog's first solution only V, which rests on nothing yet, must be held", () => {
    const text = readFileSync(join(SOMA_FIGURES, "dog.txt"), "utf8");
    const { solution } = core.solution({ text, which: "all", index: 0 });
    assert.equal(solution.number, 1);
    const steps = solution.steps.map(({ letter, onTable, restsOn, holdIt }) => [letter, onTable, restsOn, holdIt]);
    assert.deepEqual(steps, [
      ["A", true, "", false],
      ["B", true, "", false],
      ["L", false, "A", false],
      ["P", false, "BL", false],
      ["T", false, "B", false],
      ["V", false, "", true],
      ["Z", false, "AV", false],
    ]);
  });

  // Every step of the dog's solutions is lowered from above, with the cells
  // of its piece, and says so as soma solve --json --steps does.
  test("each step carries its piece's cells, its move and whether it rests, as the command line's steps", () => {
    const text = readFileSync(join(SOMA_FIGURES, "dog.txt"), "utf8");
    const file = join(SOMA_FIGURES, "dog.txt");
    const shown = JSON.parse(soma("solve", "--json", "--steps", "--show", "1-71", file)).shown;
    for (let k = 0; k < shown.length; k++) {
      const { solution } = core.solution({ text, which: "all", index: k });
      const page = solution.steps.map(({ letter, cells, from, rests, given }) => ({ letter, cells, from, rests, given }));
      const cli = shown[k].steps.map(({ piece, cells, from, rests }) => ({ letter: piece, cells, from, rests, given: false }));
      assert.deepEqual(page, cli, `solution ${k + 1}`);
    }
  });

  test("a piece the figure places is given in the steps, the others are not", () => {
    const text = readFileSync(join(SOMA_FIGURES, "cube.txt"), "utf8");
    const { solution: first } = core.solution({ text, which: "all", index: 0 });
    const cells = Object.values(first.pieces).flat();
    const placed = cellSet(first.pieces.T);
    const plain = cells.filter((cell) => !placed.has(cell.join(",")));
    const { solution } = core.solution({ cells: plain, marks: { T: first.pieces.T }, which: "all", index: 0 });
    const given = solution.steps.filter((step) => step.given).map((step) => step.letter);
    assert.deepEqual(given, ["T"]);
    assert.deepEqual(solution.steps.find((step) => step.letter === "T").cells, solution.pieces.T);
  });

  test("the distinct solutions step through every class, the all list through every solution", () => {
    const text = readFileSync(join(SOMA_FIGURES, "bathtub.txt"), "utf8");
    const seen = new Set();
    const { distinct, solutions } = core.solution({ text, which: "distinct", index: 0 });
    for (let k = 0; k < distinct; k++) {
      const { solution } = core.solution({ text, which: "distinct", index: k });
      seen.add(solution.number);
      assert.equal(solution.steps.length, 7);
    }
    assert.equal(seen.size, distinct);
    const last = core.solution({ text, which: "all", index: solutions - 1 }).solution;
    assert.equal(last.number, solutions);
  });
});
