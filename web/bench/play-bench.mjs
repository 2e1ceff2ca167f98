// Play mode's speed, as a player meets it and in the worker alone.
//
// In the page (soma.html opened from disk in Debian's Chromium, software WebGL): every figure
// of the library opened and Solve it yourself pressed (the time to the first live words), then
// the pieces of one of its solutions put in by clicking their cubes in the layer grid, each
// timed from the click on its last cube until the tray says it is in place, which happens as
// the live words are written (the same answer draws both); then the figure begun again and
// Hint pressed until it is solved, each hint timed from the press until the hinted piece is
// in place and its live words shown.
//
// In the worker's module under node (the work itself, without the page's drawing): the play
// and hint answers at every position of five solutions of each figure, and at 300 positions of
// the cube's pieces taken from different solutions, where a stuck hint looks for the pieces
// to take back.
//
// Run after both presets have been built (from the repository's root):
//   node web/bench/play-bench.mjs [--module-only]
import { execFileSync } from "node:child_process";
import { readdirSync, readFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { chromium } from "playwright-core";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const pagePath = path.join(root, "build/web/soma.html");
const corePath = path.join(root, "build/web/web/soma_core.js");
const soma = path.join(root, "build/release/bin/soma");
const figuresDir = path.join(root, "figures");

const names = readdirSync(figuresDir)
  .filter((file) => file.endsWith(".txt"))
  .sort()
  .map((file) => file.slice(0, -4));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => `${value.toFixed(1)} ms`;

// The figure's solutions as `soma solve --json` gives them (the library's boxes start at
// 0,0,0, so their cells are the file's, which the page uses).
function solutionsOf(name, show) {
  const file = path.join(figuresDir, `${name}.txt`);
  return JSON.parse(execFileSync(soma, ["solve", "--json", "--show", show, file], { encoding: "utf8" }));
}

// --- In the page --------------------------------------------------------------------------

// Runs `act` in the page and resolves with the time until `done()` holds, checked at every
// change of the page's elements.
function timed(page, act, done) {
  return page.evaluate(
    ({ act, done }) =>
      new Promise((resolve) => {
        const finished = new Function(`return (${done})();`);
        const start = performance.now();
        const observer = new MutationObserver(() => {
          if (!finished()) return;
          observer.disconnect();
          resolve(performance.now() - start);
        });
        observer.observe(document.body, { childList: true, characterData: true, subtree: true, attributes: true });
        new Function(act)();
      }),
    { act, done },
  );
}

const inPlace = (letter) =>
  `() => document.querySelector('[aria-label="Piece ${letter}, in place"]') !== null`;
const click = (label) => `document.querySelector('[aria-label="${label}"]').click();`;

async function inThePage() {
  const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--enable-unsafe-swiftshader"] });
  const rows = [];
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
    page.on("pageerror", (error) => console.error(`the page: ${error.message}`));
    await page.goto(pathToFileURL(pagePath).href);
    const library = page.getByRole("list", { name: "Figure library" });
    await library.getByRole("button").first().waitFor();
    for (const name of names) {
      const entry = library.getByRole("button", { name: new RegExp(`^${name}\\b`) });
      const listed = (await entry.locator(".figure-counts").textContent()).trim();
      if (!/solution/.test(listed)) continue; // a file the reader refuses
      // Two figures may have the same words: a new figure in between makes the status change.
      await page.click("#new-figure");
      await page.waitForFunction(() => /to add/.test(document.getElementById("verdict").textContent));
      await entry.click();
      await page.waitForFunction((listed) => document.getElementById("verdict").textContent.trim() === listed, listed);
      const start = await timed(
        page,
        `document.getElementById("play-toggle").click();`,
        `() => /way to finish|ways to finish|no way/.test(document.getElementById("verdict").textContent)`,
      );
      const row = { name, start, pieces: [], hints: [] };
      rows.push(row);
      const json = solutionsOf(name, "none");
      if (json.solutions > 0) {
        const middle = Math.ceil(json.solutions / 2);
        const { pieces } = solutionsOf(name, String(middle)).shown[0];
        for (const [letter, cubes] of Object.entries(pieces)) {
          await page.click(`[aria-label^="Piece ${letter},"]`);
          for (const [x, y, z] of cubes.slice(0, -1)) await page.click(`[aria-label="Layer ${x + 1}, row ${y + 2}, cell ${z + 2}"]`);
          const [x, y, z] = cubes[cubes.length - 1];
          row.pieces.push(await timed(page, click(`Layer ${x + 1}, row ${y + 2}, cell ${z + 2}`), inPlace(letter)));
        }
        await page.waitForFunction(() => /^solved/.test(document.getElementById("verdict").textContent));
        // Begun again: every piece taken out by a click on one of its cubes.
        for (const cubes of Object.values(pieces)) {
          const [x, y, z] = cubes[0];
          await page.click(`[aria-label="Layer ${x + 1}, row ${y + 2}, cell ${z + 2}"]`);
        }
        await page.waitForFunction(() => document.querySelectorAll('[aria-label$=", in place"]').length === 0);
        for (let k = 0; k < 7; ++k) {
          const before = await page.locator('[aria-label$=", in place"]').count();
          row.hints.push(
            await timed(
              page,
              `document.getElementById("play-hint").click();`,
              `() => document.querySelectorAll('[aria-label$=", in place"]').length === ${before + 1} &&
                     /way|solved/.test(document.getElementById("verdict").textContent)`,
            ),
          );
        }
      }
      await page.click("#play-toggle");
    }
  } finally {
    await browser.close();
  }
  console.log("In the page (Chromium, from the click to the live words), per figure:");
  console.log("figure                 first words   piece put in: median / slowest   hint: median / slowest");
  for (const { name, start, pieces, hints } of rows) {
    const put = pieces.length ? `${ms(median(pieces)).padStart(9)} / ${ms(Math.max(...pieces)).padStart(8)}` : "".padStart(20);
    const hinted = hints.length ? `${ms(median(hints)).padStart(9)} / ${ms(Math.max(...hints)).padStart(8)}` : "";
    console.log(`${name.padEnd(22)} ${ms(start).padStart(10)}   ${put.padEnd(32)}   ${hinted}`);
  }
  const all = (field) => rows.flatMap((row) => row[field]);
  console.log(
    `slowest: first words ${ms(Math.max(...rows.map((row) => row.start)))}, a piece put in ${ms(Math.max(...all("pieces")))}, a hint ${ms(Math.max(...all("hints")))}`,
  );
}

// --- In the worker's module, under node -------------------------------------------------------

async function inTheModule() {
  const core = await createRequire(import.meta.url)(corePath)();
  const time = (work) => {
    const start = performance.now();
    const answer = work();
    return { answer, time: performance.now() - start };
  };
  const key = (cell) => cell.join(",");
  const play = [];
  const hint = [];
  for (const name of names) {
    const text = readFileSync(path.join(figuresDir, `${name}.txt`), "utf8");
    const read = core.read({ text });
    if (read.error !== undefined) continue;
    const total = solutionsOf(name, "none").solutions;
    const shows = total === 0 ? [] : [...new Set([1, 2, 3, 4, 5].map((k) => Math.ceil((k * total) / 5)))];
    const positions = [{}];
    for (const number of shows) {
      const { pieces } = solutionsOf(name, String(number)).shown[0];
      const placed = {};
      for (const [letter, cubes] of Object.entries(pieces)) {
        placed[letter] = cubes;
        positions.push({ ...placed });
      }
    }
    for (const placed of positions) {
      const marked = new Set(Object.values(placed).flat().map(key));
      const figure = { cells: read.cells.filter((cell) => !marked.has(key(cell))), marks: placed };
      play.push({ name, ...time(() => core.play(figure)) });
      hint.push({ name, ...time(() => core.hint(figure)) });
    }
  }
  // The cube with pieces of different solutions: many stuck, the hint then looks for the
  // fewest pieces to take back.
  const cube = readFileSync(path.join(figuresDir, "cube.txt"), "utf8");
  const cells = core.read({ text: cube }).cells;
  const numbers = Array.from({ length: 40 }, (_, k) => 1 + k * 283);
  const solutions = solutionsOf("cube", numbers.join(",")).shown.map((shown) => shown.pieces);
  let seed = 20270104;
  const random = (bound) => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed % bound;
  };
  const stuck = [];
  for (let k = 0; k < 300; ++k) {
    const placed = {};
    const taken = new Set();
    for (let tries = 2 + random(5); tries > 0; --tries) {
      const letter = "ABLPTVZ"[random(7)];
      const piece = solutions[random(solutions.length)][letter];
      if (placed[letter] || piece.some((cell) => taken.has(key(cell)))) continue;
      placed[letter] = piece;
      piece.forEach((cell) => taken.add(key(cell)));
    }
    const figure = { cells: cells.filter((cell) => !taken.has(key(cell))), marks: placed };
    play.push({ name: "cube, mixed", ...time(() => core.play(figure)) });
    const answered = time(() => core.hint(figure));
    (answered.answer.hint === "takeBack" ? stuck : hint).push({ name: "cube, mixed", ...answered });
  }
  const report = (label, entries) => {
    const slowest = entries.reduce((a, b) => (b.time > a.time ? b : a));
    console.log(
      `${label.padEnd(34)} ${String(entries.length).padStart(5)} positions   median ${ms(median(entries.map((e) => e.time)))}   slowest ${ms(slowest.time)} (${slowest.name})`,
    );
  };
  console.log("\nIn the worker's module (node), the answer alone:");
  report("play (the live words)", play);
  report("hint, a piece to put in", hint);
  report("hint, pieces to take back", stuck);
}

if (!process.argv.includes("--module-only")) await inThePage();
await inTheModule();
