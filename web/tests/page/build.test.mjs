// Building a figure by hand: clicks in the layer grid and in the 3D view,
// the live verdict after every edit (the command line's words for the same
// figure), undo and redo, pieces placed by hand, and the figure kept over a
// reload.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { cliVerdict, cubeCells, downloaded, figuresDir, launch, openPage, ready, verdict } from "./page.mjs";

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

function cell(page, layer, row, column) {
  return page.getByRole("button", { name: `Layer ${layer}, row ${row}, cell ${column}`, exact: true });
}

// Clicks the cells of rows x cells of one layer.
async function fillLayer(page, layer, rows, columns) {
  for (const row of rows) {
    for (const column of columns) await cell(page, layer, row, column).click();
  }
}

async function expectCubes(page, count) {
  await page.waitForFunction(
    (n) => document.querySelectorAll('[aria-label^="Layer"][aria-pressed="true"]').length === n,
    count,
  );
  assert.equal(await cubeCells(page).count(), count);
}

const inner = [2, 3, 4]; // the 3 x 3 cells inside a new figure's margin

// The cubes the layer grid shows, as "Layer L, row R, cell C: ■" (a plain
// cube) or ": T" (a cube of the piece T), waited for until they are
// `expected`.
function gridCubes() {
  return [...document.querySelectorAll('[aria-label^="Layer"][aria-pressed="true"]')]
    .map((cell) => `${cell.getAttribute("aria-label")}: ${cell.textContent}`)
    .sort();
}

async function expectGrid(page, expected) {
  const wanted = JSON.stringify([...expected].sort());
  const shown = page.waitForFunction(`JSON.stringify((${gridCubes})()) === ${JSON.stringify(wanted)}`, null, {
    timeout: 5000,
  });
  await shown.catch(async () => assert.deepEqual(await page.evaluate(gridCubes), [...expected].sort()));
}

// The shades a bare figure's cubes are painted in, as the pictures fill
// them: the top lightest, the faces towards the viewer darker.
const neutralShades = {};
const figurePicture = readFileSync(path.join(figuresDir, "cube.svg"), "utf8");
for (const [, shade, hex] of figurePicture.matchAll(/\.N([0-2])\{fill:#([0-9a-f]{6})\}/g)) {
  neutralShades[["top", "front", "side"][Number(shade)]] = hex;
}

// Where a person clicks to reach the rightmost face of one shade in the
// view: the middle of the right sixth of that shade's surface, taken as the
// pixels inside a square of 5 x 5 of that shade (a face is a solid patch of
// it; the ground's thin lines are not).
async function rightEndOf(view, hex) {
  const png = await view.screenshot();
  return view.page().evaluate(
    async ({ data, hex }) => {
      const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
      const { width, height } = image;
      const context = new OffscreenCanvas(width, height).getContext("2d");
      context.drawImage(image, 0, 0);
      const pixels = context.getImageData(0, 0, width, height).data;
      const wanted = [0, 2, 4].map((i) => parseInt(hex.slice(i, i + 2), 16));
      const ofShade = (x, y) => {
        const at = (y * width + x) * 4;
        return wanted.reduce((sum, value, channel) => sum + Math.abs(pixels[at + channel] - value), 0) <= 6;
      };
      const inside = [];
      for (let y = 2; y < height - 2; ++y) {
        for (let x = 2; x < width - 2; ++x) {
          let solid = true;
          for (let dy = -2; dy <= 2 && solid; ++dy) for (let dx = -2; dx <= 2 && solid; ++dx) solid = ofShade(x + dx, y + dy);
          if (solid) inside.push([x, y]);
        }
      }
      const xs = inside.map(([x]) => x);
      const least = Math.max(...xs) - (Math.max(...xs) - Math.min(...xs)) / 6;
      const end = inside.filter(([x]) => x >= least);
      const mean = (axis) => end.reduce((sum, point) => sum + point[axis], 0) / end.length;
      return { x: Math.round(mean(0)), y: Math.round(mean(1)) };
    },
    { data: png.toString("base64"), hex },
  );
}

describe("building by clicks", () => {
  test("the layer grid builds a figure, downloaded once it has 27 cubes, whose verdict is the command line's", async () => {
    const page = await openPage(browser);
    await ready(page);
    await page.getByRole("button", { name: "New figure" }).click();
    await fillLayer(page, 1, inner, inner);
    await verdict(page).filter({ hasText: "18 to add" }).waitFor();
    await page.getByRole("button", { name: "Add a layer on top" }).click();
    await fillLayer(page, 2, inner, inner);
    await page.getByRole("button", { name: "Add a layer on top" }).click();
    await fillLayer(page, 3, [2, 3], inner);
    await verdict(page).filter({ hasText: "3 to add" }).waitFor();
    await expectCubes(page, 24);
    await page.getByRole("button", { name: "Download the figure" }).click();
    await page.getByText("the figure has 24 cubes; a figure file holds exactly 27").waitFor();

    await fillLayer(page, 3, [4], inner);
    await expectCubes(page, 27);
    const picture = (await downloaded(page, "Download the figure")).toString("utf8");
    const cli = cliVerdict(picture);
    assert.equal(cli.status, 0, cli.line);
    await verdict(page).filter({ hasText: new RegExp(`^${escape(cli.words)}$`) }).waitFor();
    assert.deepEqual(page.errors, []);
  });

  test("undo and redo go back and forth over edits, by buttons and by keys", async () => {
    const page = await openPage(browser);
    await ready(page);
    await page.getByRole("button", { name: /^camel\b/ }).click();
    const camel = "1 solution, 1 distinct";
    await verdict(page).filter({ hasText: camel }).waitFor();
    await cubeCells(page).first().click();
    await verdict(page).filter({ hasText: "1 to add" }).waitFor();
    await page.keyboard.press("Control+z");
    await verdict(page).filter({ hasText: camel }).waitFor();
    await expectCubes(page, 27);
    await page.keyboard.press("Control+Shift+z");
    await verdict(page).filter({ hasText: "1 to add" }).waitFor();
    await page.getByRole("button", { name: "Undo" }).click();
    await verdict(page).filter({ hasText: camel }).waitFor();
    await page.getByRole("button", { name: "Redo" }).click();
    await verdict(page).filter({ hasText: "1 to add" }).waitFor();
    assert.ok(await page.getByRole("button", { name: "Redo" }).isDisabled());
    // Back over the opening of the camel to the empty figure.
    await page.getByRole("button", { name: "Undo" }).click();
    await page.getByRole("button", { name: "Undo" }).click();
    await expectCubes(page, 0);
    assert.ok(await page.getByRole("button", { name: "Undo" }).isDisabled());
  });

  test("a figure being built survives a reload", async () => {
    const page = await openPage(browser);
    await ready(page);
    await fillLayer(page, 1, inner, [2, 3]);
    await verdict(page).filter({ hasText: "21 to add" }).waitFor();
    await page.reload();
    await ready(page);
    await expectCubes(page, 6);
    await verdict(page).filter({ hasText: "21 to add" }).waitFor();
  });
});

describe("clicks in the 3D view", () => {
  // A row of three plain cubes, seen as the view first shows a figure: from
  // the front, the right and above. The three make one mesh (one paint), so
  // a click has to find its cube among them; the right cube's top and front
  // faces are the right ends of the row's top and front shades.
  const row = ["Layer 1, row 3, cell 2", "Layer 1, row 3, cell 3", "Layer 1, row 3, cell 4"];
  const plain = (labels) => labels.map((label) => `${label}: ■`);
  const clicks = [
    ["Add cube puts a cube on the top face clicked", "Add cube", "top", [], plain([...row, "Layer 2, row 3, cell 4"])],
    ["Add cube puts a cube against the front face clicked", "Add cube", "front", [], plain([...row, "Layer 1, row 4, cell 4"])],
    ["Remove cube takes the cube clicked away", "Remove cube", "front", [], plain(row.slice(0, 2))],
    ["Shift+click takes the cube clicked away", "Add cube", "top", ["Shift"], plain(row.slice(0, 2))],
    ["Place piece marks the cube clicked", "Place piece", "top", [], [...plain(row.slice(0, 2)), `${row[2]}: T`]],
  ];
  for (const [name, tool, face, modifiers, expected] of clicks) {
    test(name, async () => {
      const page = await openPage(browser);
      await ready(page);
      await page.getByRole("button", { name: "New figure" }).click();
      await fillLayer(page, 1, [3], inner);
      await expectGrid(page, plain(row));
      await page.getByRole("radio", { name: tool }).check();
      await page.getByLabel("Piece to place").selectOption("T");
      const view = page.getByRole("img", { name: /3D view/ });
      await view.click({ position: await rightEndOf(view, neutralShades[face]), modifiers });
      await expectGrid(page, expected);
      assert.deepEqual(page.errors, []);
    });
  }
});

describe("pieces placed by hand", () => {
  // The cube with four cells of its first layer marked T: in a T shape the
  // search keeps that placement, in an L shape the shape check refuses it.
  const cases = [
    ["not a T", [[2, 2], [2, 3], [2, 4], [3, 2]]],
    ["a T", [[2, 2], [2, 3], [2, 4], [3, 3]]],
  ];
  for (const [name, cells] of cases) {
    test(`four cells marked T that are ${name} get the command line's verdict`, async () => {
      const page = await openPage(browser);
      await ready(page);
      await page.getByRole("button", { name: /^cube\b/ }).click();
      await verdict(page).filter({ hasText: "240 distinct" }).waitFor();
      await page.getByRole("radio", { name: "Place piece" }).check();
      await page.getByLabel("Piece to place").selectOption("T");
      for (const [row, column] of cells) await cell(page, 1, row, column).click();
      await page.getByRole("button", { name: "Layer 1, row 3, cell 3" }).filter({ hasText: name === "a T" ? "T" : "■" }).waitFor();
      const picture = (await downloaded(page, "Download the figure")).toString("utf8");
      assert.equal((picture.match(/T/g) || []).length, 4, picture);
      const cli = cliVerdict(picture);
      await verdict(page).filter({ hasText: new RegExp(`^${escape(cli.words)}$`) }).waitFor();
      if (name !== "a T") assert.match(cli.words, /not a T/);
    });
  }
});

function escape(text) {
  return text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
}
