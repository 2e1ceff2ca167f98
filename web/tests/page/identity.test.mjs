// Which figure it is and its puzzle, in Chromium, by roles, labels and visible text: a library
// figure turned (opened from its text) and mirrored (its code pasted into the address) is named,
// a figure built by clicks that the catalogue lacks says so, its code is copied; Make it a
// puzzle gives pieces with which the page's verdict and `soma count` of the downloaded figure
// say one solution; Give me a puzzle opens figures with one solution by both.

import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { cliText, downloaded, figuresDir, launch, openPage, pageUrl, ready, verdict } from "./page.mjs";

let browser;
const scratch = mkdtempSync(path.join(tmpdir(), "soma-identity-page-"));
before(async () => {
  browser = await launch();
});
after(() => browser.close());

const dogText = readFileSync(path.join(figuresDir, "dog.txt"), "utf8");
const dogCells = dogText.trim().split("\n").map((line) => line.split(",").map(Number));

function cell(page, layer, row, column) {
  return page
    .getByRole("grid", { name: "Layers", exact: true })
    .getByRole("button", { name: `Layer ${layer}, row ${row}, cell ${column}`, exact: true });
}

function knownLine(page, words) {
  return page.getByText(words, { exact: true });
}

// `soma identify --json` of a figure text.
let files = 0;
function cliIdentity(text) {
  const file = path.join(scratch, `figure-${files++}.txt`);
  writeFileSync(file, text);
  return JSON.parse(cliText(["identify", "--json", file]));
}

// What `soma count` says of the page's downloaded figure, after its name.
async function cliCountOfDownload(page) {
  const file = path.join(scratch, `download-${files++}.txt`);
  writeFileSync(file, await downloaded(page, "Download the figure"));
  return cliText(["count", file]).trim().slice(file.length + 2);
}

async function openLibrary(page, name) {
  await page.getByRole("list", { name: "Figure library" }).getByRole("button", { name: new RegExp(`^${name}\\b`) }).click();
}

describe("which figure it is", () => {
  test("the dog is named turned from the library and from a turned text, and mirrored from its mirror code in the address", async () => {
    const page = await openPage(browser);
    await ready(page);
    await openLibrary(page, "dog");
    await knownLine(page, "this is the dog, turned").waitFor();
    assert.equal(cliIdentity(dogText).match, "turned");

    // The cube between, so that the dog's words are said again; then the dog turned a quarter
    // about its rows' axis, typed into the text box.
    await openLibrary(page, "cube");
    await knownLine(page, "this is the cube").waitFor();
    const top = Math.max(...dogCells.map(([x]) => x));
    const turned = dogCells.map(([x, y, z]) => `${z},${y},${top - x}`).join("\n");
    await page.getByText("Paste or open a file").click();
    await page.getByLabel("Figure text (coordinates, layers or a code)").fill(turned);
    await page.getByRole("button", { name: "Open the text" }).click();
    await verdict(page).filter({ hasText: "71 solutions, 71 distinct" }).waitFor();
    await knownLine(page, "this is the dog, turned").waitFor();
    const native = cliIdentity(turned);
    assert.equal(native.match, "turned");
    await page.getByText(`Code: ${native.code}`, { exact: true }).waitFor();

    // The mirror image's code, as soma identify prints it, pasted into the address.
    await page.evaluate((code) => {
      window.location.hash = `#${code}`;
    }, native.mirror_code);
    await knownLine(page, "this is the dog, mirrored").waitFor();
    await verdict(page).filter({ hasText: "71 solutions, 71 distinct" }).waitFor();
    assert.equal(cliIdentity(await downloaded(page, "Download the figure").then(String)).match, "mirrored");
    assert.deepEqual(page.errors, []);
  });

  test("a figure built by clicks that the catalogue lacks says so, and Copy code copies its code", async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
    await context.addInitScript(() => {
      Object.defineProperty(navigator, "clipboard", { value: { writeText: async (text) => void (window.copied = text) } });
    });
    const page = await context.newPage();
    await page.goto(pageUrl);
    await ready(page);
    await openLibrary(page, "cube");
    await knownLine(page, "this is the cube").waitFor();
    // A corner of the top layer moved out beside it.
    await page.getByRole("radio", { name: "Remove cube" }).check();
    await cell(page, 3, 4, 4).click();
    await knownLine(page, "not in the catalogue").waitFor();
    await page.getByRole("radio", { name: "Add cube" }).check();
    await cell(page, 3, 2, 5).click();
    await verdict(page).filter({ hasText: /^\d+ solutions?, \d+ distinct/ }).waitFor();
    await knownLine(page, "not in the catalogue").waitFor();
    await page.getByText(/^Code: v1-/).waitFor();
    const text = String(await downloaded(page, "Download the figure"));
    const native = cliIdentity(text);
    assert.equal(native.name, null);
    await page.getByRole("button", { name: "Copy code" }).click();
    await page.getByText(`Code copied: ${native.code}`).waitFor();
    assert.equal(await page.evaluate(() => window.copied), native.code);
    await context.close();
  });

  test("a wrong code in the address says why, as the command line does", async () => {
    const page = await openPage(browser, { hash: "#code=v1-a-3x3x3-zzzzzz" });
    await ready(page);
    await page.getByRole("alert").filter({ hasText: "This link's figure could not be read:" }).waitFor();
    await page.getByText("link: not a figure's code: the last character of the cells sets a bit past the box's last cell").waitFor();
    await page.context().close();
  });
});

describe("puzzles", () => {
  test("Make it a puzzle puts in soma puzzle's pieces, and the figure then has one solution by the page and by soma count", async () => {
    const page = await openPage(browser);
    await ready(page);
    await openLibrary(page, "cube");
    await verdict(page).filter({ hasText: "11520 solutions, 240 distinct" }).waitFor();
    await page.getByRole("button", { name: "Make it a puzzle" }).click();
    const picture = cliText(["puzzle", path.join(figuresDir, "cube.txt")]);
    const words = picture.split("\n").filter((line) => line.startsWith("; ")).map((line) => line.slice(2)).join("; ");
    await page.getByText(words.replace(/^a puzzle of [^:]*: /, ""), { exact: true }).waitFor();
    await verdict(page).filter({ hasText: /^1 solution, 1 distinct$/ }).waitFor();
    await knownLine(page, "this is the cube").waitFor();
    assert.equal(await cliCountOfDownload(page), "1 solution");
    // Undo takes the pieces out again.
    await page.getByRole("button", { name: "Undo" }).click();
    await verdict(page).filter({ hasText: "11520 solutions, 240 distinct" }).waitFor();
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });

  test("a figure with one solution needs no piece, one with none has no puzzle", async () => {
    const page = await openPage(browser);
    await ready(page);
    await openLibrary(page, "camel");
    await verdict(page).filter({ hasText: "1 solution, 1 distinct" }).waitFor();
    await page.getByRole("button", { name: "Make it a puzzle" }).click();
    await page.getByText("it has one solution already, no piece is given", { exact: true }).waitFor();
    await openLibrary(page, "bridge");
    await page.getByText("it has one solution already, no piece is given").waitFor({ state: "detached" });
    await page.getByRole("button", { name: "Make it a puzzle" }).click();
    await page.getByText("0 solutions (no arrangement of the pieces fills it): no puzzle can be made of it", { exact: true }).waitFor();
    await page.context().close();
  });

  test("Give me a puzzle opens a census figure with one solution by the page and by soma count, known by its name, another each time", async () => {
    const page = await openPage(browser, { viewport: { width: 375, height: 800 } });
    await ready(page);
    const names = new Set();
    for (let round = 0; round < 3; ++round) {
      await page.getByRole("button", { name: "Give me a puzzle" }).click();
      const given = page.getByRole("heading", { level: 2, name: /^Figure: \d+x\d+x\d+-\d+$/ });
      const heading = names.size === 0 ? given : given.filter({ hasNotText: new RegExp(`^Figure: (${[...names].join("|")})$`) });
      await heading.waitFor();
      const name = (await heading.textContent()).replace(/^Figure: /, "");
      assert.ok(!names.has(name), name);
      names.add(name);
      await verdict(page).filter({ hasText: /^1 solution, 1 distinct$/ }).waitFor();
      await knownLine(page, new RegExp(`^this is the ${name}(, (turned|mirrored))?$`)).waitFor();
      assert.equal(await cliCountOfDownload(page), "1 solution");
    }
    assert.deepEqual(page.errors, []);
    await page.context().close();
  });
});
