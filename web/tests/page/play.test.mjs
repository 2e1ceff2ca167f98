// Solving a figure by hand: pieces chosen in the tray and put in by clicking their cubes, the
// live words after every piece held to `soma count` of the figure file with those pieces
// pre-placed, a piece taken out by clicking it, the half-solved figure shared by its link, and
// Hint until the figure is solved.

import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { cliText, cliVerdict, figuresDir, launch, openPage, ready, verdict } from "./page.mjs";

let browser;
const scratch = mkdtempSync(path.join(tmpdir(), "soma-play-page-"));
before(async () => {
  browser = await launch();
});
after(() => browser.close());

const key = (cell) => cell.join(",");

// The library file's cubes, [x, y, z] each.
function figureCells(name) {
  return readFileSync(path.join(figuresDir, `${name}.txt`), "utf8")
    .trim()
    .split("\n")
    .map((line) => line.split(",").map(Number));
}

// The figure as a picture file, its pieces put in written as their letters.
function pictureOf(cells, placed) {
  const marks = new Map();
  for (const [letter, cubes] of Object.entries(placed)) for (const cube of cubes) marks.set(key(cube), letter);
  const filled = new Set(cells.map(key));
  const size = [0, 1, 2].map((axis) => Math.max(...cells.map((cell) => cell[axis])) + 1);
  let text = "";
  for (let x = 0; x < size[0]; ++x) {
    text += `Layer ${x + 1}\n`;
    for (let y = 0; y < size[1]; ++y) {
      for (let z = 0; z < size[2]; ++z) {
        const cube = key([x, y, z]);
        text += marks.get(cube) ?? (filled.has(cube) ? "#" : ".");
      }
      text += "\n";
    }
  }
  return text;
}

// What `soma count` says of the figure with those pieces pre-placed: its number of solutions.
let files = 0;
function cliWays(cells, placed) {
  const file = path.join(scratch, `position-${files++}.txt`);
  writeFileSync(file, pictureOf(cells, placed));
  const line = cliText(["count", file]);
  return Number.parseInt(line.slice(file.length + 2), 10);
}

function wordsFor(ways, placedCount) {
  if (ways === 0) return /^no way to finish from here/;
  if (placedCount === 7) return /^solved: congratulations, every piece is in place$/;
  return new RegExp(`^still possible: ${ways} ${ways === 1 ? "way" : "ways"} to finish$`);
}

// The cell of the layer grid that holds the cube [x, y, z] of a library figure (its cubes
// from 0 on every axis): the grid shows one empty row and cell before the figure's first.
function gridCell(page, [x, y, z]) {
  return page.getByRole("button", { name: `Layer ${x + 1}, row ${y + 2}, cell ${z + 2}`, exact: true });
}

async function startSolving(page, figure) {
  await ready(page);
  await page.getByRole("list", { name: "Figure library" }).getByRole("button", { name: new RegExp(`^${figure}\\b`) }).click();
  await verdict(page).filter({ hasText: "solutions" }).waitFor();
  await page.getByRole("button", { name: "Solve it yourself" }).click();
}

async function expectWords(page, words) {
  await verdict(page).filter({ hasText: words }).waitFor();
  assert.match(await verdict(page).textContent(), words);
}

async function putIn(page, letter, cubes) {
  await page.getByRole("group", { name: "Pieces to put in" }).getByRole("button", { name: new RegExp(`^Piece ${letter},`) }).click();
  for (const cube of cubes) await gridCell(page, cube).click();
}

// The dog's solutions as `soma solve --json` gives them: pieces by letter, cells in the
// file's own coordinates (the dog's box starts at 0,0,0).
function solutionsOf(name) {
  const json = JSON.parse(cliText(["solve", "--json", "--show", "all", path.join(figuresDir, `${name}.txt`)]));
  return json.shown.map((shown) => shown.pieces);
}

describe("solving by hand", () => {
  test("the dog solved piece by piece: after each piece the words are soma count's of the dog with those pieces placed, and it is still the dog", async () => {
    const cells = figureCells("dog");
    const solutions = solutionsOf("dog");
    const page = await openPage(browser);
    await startSolving(page, "dog");
    await expectWords(page, wordsFor(cliWays(cells, {}), 0));

    // The 40th solution, piece by piece in letter order.
    const solution = solutions[39];
    const placed = {};
    for (const letter of Object.keys(solution)) {
      await putIn(page, letter, solution[letter]);
      placed[letter] = solution[letter];
      await expectWords(page, wordsFor(cliWays(cells, placed), Object.keys(placed).length));
      const tray = page.getByRole("button", { name: `Piece ${letter}, in place` });
      assert.equal(await tray.count(), 1, `${letter} in place in the tray`);
    }
    await page.getByRole("heading", { name: "Figure: dog" }).waitFor();
    assert.equal(page.errors.length, 0, page.errors.join("\n"));
  });

  test("before any piece is put in, a figure without solution says why in the words of soma count", async () => {
    for (const name of ["bridge", "exploded-cube"]) {
      const { words } = cliVerdict(readFileSync(path.join(figuresDir, `${name}.txt`), "utf8"));
      const [, reason] = words.match(/^0 solutions, 0 distinct \((.*)\)$/);
      const expected = `no way to finish: this figure has no solution (${reason})`;
      const page = await openPage(browser);
      await startSolving(page, name);
      await verdict(page).filter({ hasText: /^no way/ }).waitFor();
      assert.equal(await verdict(page).textContent(), expected, name);
      await page.context().close();
    }
  });

  test("a piece that leaves no way is said so, and clicking it takes it out", async () => {
    const cells = figureCells("dog");
    const solutions = solutionsOf("dog");
    const first = solutions[0];
    const placed = { A: first.A, B: first.B };
    // A piece of another solution that fits beside them but leaves no way to finish.
    const taken = new Set([...first.A, ...first.B].map(key));
    let wrong = null;
    for (const solution of solutions) {
      for (const letter of ["L", "P", "T", "V", "Z"]) {
        if (wrong || solution[letter].some((cube) => taken.has(key(cube)))) continue;
        if (cliWays(cells, { ...placed, [letter]: solution[letter] }) === 0) wrong = { letter, cubes: solution[letter] };
      }
    }
    assert.ok(wrong, "some piece of the dog's solutions leaves no way beside the first's A and B");
    const page = await openPage(browser);
    await startSolving(page, "dog");
    for (const [letter, cubes] of Object.entries(placed)) await putIn(page, letter, cubes);
    const ways = cliWays(cells, placed);
    await expectWords(page, wordsFor(ways, 2));
    await putIn(page, wrong.letter, wrong.cubes);
    await expectWords(page, /^no way to finish from here/);
    await gridCell(page, wrong.cubes[1]).click();
    await expectWords(page, wordsFor(ways, 2));
    assert.equal(await page.getByRole("button", { name: `Piece ${wrong.letter}, to place` }).count(), 1);
  });

  test("pieces put in, taken out and hinted leave the open figure's name in the heading and the link", async () => {
    const solution = solutionsOf("dog")[0];
    const page = await openPage(browser);
    await startSolving(page, "dog");
    const named = async (when) => {
      assert.equal(await page.getByRole("heading", { level: 2, name: /^Figure:/ }).textContent(), "Figure: dog", when);
      await page.waitForFunction(() => /&name=dog\b/.test(window.location.hash), null, { timeout: 3000 });
    };
    await putIn(page, "T", solution.T);
    await expectWords(page, /^still possible/);
    await named("after a piece put in");
    await gridCell(page, solution.T[0]).click();
    await page.getByRole("button", { name: "Piece T, to place" }).waitFor();
    await named("after a piece taken out");
    await page.getByRole("button", { name: "Hint" }).click();
    await page.locator("#play-note").filter({ hasText: /^hint: the [A-Z] goes here$/ }).waitFor();
    await named("after a hint");
  });

  test("a link asking for play mode on a figure short of its cubes opens it to be edited", async () => {
    const page = await openPage(browser, { hash: `#unfinished=${encodeURIComponent("Layer 1\n##\n")}&play` });
    await ready(page);
    await verdict(page).filter({ hasText: /^2 cubes: 25 to add$/ }).waitFor();
    const toggle = page.getByRole("button", { name: "Solve it yourself" });
    assert.equal(await toggle.getAttribute("aria-pressed"), "false");
    assert.equal(await toggle.isDisabled(), true);
    assert.equal(await page.getByRole("radio", { name: "Add cube" }).isVisible(), true);
    assert.equal(await page.getByRole("group", { name: "Pieces to put in" }).isVisible(), false);
    await page.waitForFunction(() => !/&play\b/.test(window.location.hash), null, { timeout: 3000 });
  });

  test("a half-solved figure's link opens it half solved, in play mode", async () => {
    const cells = figureCells("dog");
    const solution = solutionsOf("dog")[10];
    const page = await openPage(browser);
    await startSolving(page, "dog");
    await putIn(page, "T", solution.T);
    await putIn(page, "L", solution.L);
    const words = wordsFor(cliWays(cells, { T: solution.T, L: solution.L }), 2);
    await expectWords(page, words);
    await page.waitForFunction(() => /&play\b/.test(window.location.hash) && /T/.test(decodeURIComponent(window.location.hash)));
    const fresh = await openPage(browser, { hash: new URL(page.url()).hash });
    await expectWords(fresh, words);
    assert.equal(await fresh.getByRole("button", { name: "Solve it yourself", pressed: true }).count(), 1);
    assert.equal(await fresh.getByRole("button", { name: "Piece T, in place" }).count(), 1);
  });
});

describe("Hint", () => {
  test("Hint until the cube is solved: each hint puts in one more piece that keeps a way to finish", async () => {
    const page = await openPage(browser);
    await startSolving(page, "cube");
    await expectWords(page, wordsFor(11520, 0));
    const note = page.locator("#play-note");
    for (let hints = 1; hints <= 7; ++hints) {
      await page.getByRole("button", { name: "Hint" }).click();
      await note.filter({ hasText: /^hint: the [A-Z] goes here$/ }).waitFor();
      // The pieces in place, as the page's own address writes them, counted by the command line.
      await page.waitForFunction((n) => {
        const text = decodeURIComponent(window.location.hash);
        return new Set(text.match(/[ABLPTVZ]/g) || []).size === n;
      }, hints);
      const text = decodeURIComponent(new URL(page.url()).hash.replace(/^#figure=/, "").replace(/&.*$/, ""));
      const file = path.join(scratch, `hinted-${hints}.txt`);
      writeFileSync(file, text);
      const ways = Number.parseInt(cliText(["count", file]).slice(file.length + 2), 10);
      assert.ok(ways > 0, `after ${hints} hints: ${text}`);
      await expectWords(page, wordsFor(ways, hints));
    }
    await page.getByRole("button", { name: "Hint" }).click();
    await note.filter({ hasText: "nothing to hint: every piece is in place" }).waitFor();
  });

  test("stuck, Hint takes back the piece that keeps every way shut", async () => {
    const page = await openPage(browser);
    await startSolving(page, "cube");
    // The V in a corner lies on the wrong colours for the cube.
    await putIn(page, "V", [[0, 0, 0], [0, 0, 1], [0, 1, 0]]);
    await expectWords(page, /^no way to finish from here: colour the cubes like a chessboard, and the V leaves the others a balance they cannot make$/);
    await page.getByRole("button", { name: "Hint" }).click();
    await page.locator("#play-note").filter({ hasText: "hint: take back the V: no way to finish keeps it there" }).waitFor();
    await expectWords(page, wordsFor(11520, 0));
  });
});

test("the tray draws each piece with the C++'s picture of it", async () => {
  const page = await openPage(browser);
  await startSolving(page, "cube");
  const tray = page.getByRole("group", { name: "Pieces to put in" });
  for (const letter of "ABLPTVZ") {
    const picture = tray.getByRole("button", { name: new RegExp(`^Piece ${letter},`) }).locator("img");
    const svg = decodeURIComponent((await picture.getAttribute("src")).replace(/^data:image\/svg\+xml;charset=utf-8,/, ""));
    assert.match(svg, new RegExp(`<title>Piece ${letter}</title>`));
    assert.ok(await picture.evaluate((img) => img.complete && img.naturalWidth > 0), letter);
  }
});
