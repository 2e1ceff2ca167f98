// Building a figure by hand: clicks in the layer grid and in the 3D view,
// the live verdict after every edit (the command line's words for the same
// figure), undo and redo, pieces placed by hand, and the figure kept over a
// reload.

import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { cliVerdict, cubeCells, downloaded, launch, openPage, ready, verdict } from "./page.mjs";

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

describe("building by clicks", () => {
  test("the layer grid and the 3D view build a figure whose verdict is the command line's", async () => {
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

    // Each click on a face of the figure adds the cube against that face.
    const view = page.getByRole("img", { name: /3D view/ });
    for (const count of [25, 26, 27]) {
      await view.click();
      await expectCubes(page, count);
    }
    const picture = (await downloaded(page, "Download the figure")).toString("utf8");
    const cli = cliVerdict(picture);
    assert.equal(cli.status, 0, cli.line);
    await verdict(page).filter({ hasText: new RegExp(`^${escape(cli.words)}$`) }).waitFor();

    // Shift+click, or the remove tool, takes the cube under the pointer away.
    await view.click({ modifiers: ["Shift"] });
    await expectCubes(page, 26);
    await verdict(page).filter({ hasText: "1 to add" }).waitFor();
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
