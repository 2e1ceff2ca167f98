// The layer grid under the hand: it does not move under the pointer, one
// spot clicked again and again toggles one cell, and the keyboard reaches it
// as one stop of the ARIA grid pattern.

import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { cubeCells, launch, openPage, ready, verdict } from "./page.mjs";

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

function grid(page) {
  return page.getByRole("grid", { name: "Layers", exact: true });
}

function cell(page, layer, row, column) {
  return grid(page).getByRole("button", { name: `Layer ${layer}, row ${row}, cell ${column}`, exact: true });
}

// Every cell's box, by its label.
function cellBoxes(page) {
  return page.evaluate(() =>
    Object.fromEntries(
      [...document.querySelectorAll('[role="grid"] button[aria-pressed]')].map((button) => {
        const { x, y, width, height } = button.getBoundingClientRect();
        return [button.getAttribute("aria-label"), [x, y, width, height].map(Math.round)];
      }),
    ),
  );
}

async function pressedLabels(page) {
  const labels = await cubeCells(page).evaluateAll((cells) => cells.map((cell) => cell.getAttribute("aria-label")));
  return labels.sort();
}

async function newFigure(page) {
  await ready(page);
  await page.getByRole("button", { name: "New figure" }).click();
  await verdict(page).filter({ hasText: "0 cubes: 27 to add" }).waitFor();
}

async function centreOf(locator) {
  const box = await locator.boundingBox();
  return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
}

function focusedLabel(page) {
  return page.evaluate(() => document.activeElement && document.activeElement.getAttribute("aria-label"));
}

describe("the grid under the pointer", () => {
  // The corners of a new figure's grid are margin cells: a cube there makes
  // the figure's box grow past the grid's edge.
  const corners = [
    ["the top left corner", 1, 1],
    ["the bottom right corner", 5, 5],
  ];
  for (const [name, row, column] of corners) {
    test(`three clicks on ${name} toggle that one cell, and every cell stays where it was`, async () => {
      const page = await openPage(browser);
      await newFigure(page);
      const label = `Layer 1, row ${row}, cell ${column}`;
      const spot = await centreOf(cell(page, 1, row, column));
      const before = await cellBoxes(page);
      const expected = [[label], [], [label]];
      for (const cubes of expected) {
        await page.mouse.click(spot.x, spot.y);
        await verdict(page).filter({ hasText: cubes.length ? "1 cube: 26 to add" : "0 cubes: 27 to add" }).waitFor();
        assert.deepEqual(await pressedLabels(page), cubes);
        const now = await cellBoxes(page);
        for (const [cellLabel, box] of Object.entries(before)) assert.deepEqual(now[cellLabel], box, cellLabel);
      }
      assert.deepEqual(page.errors, []);
    });
  }

  test("cells the grid gains below and to the right come at once; above and to the left once the pointer has left", async () => {
    const page = await openPage(browser);
    await newFigure(page);
    const corner = await centreOf(cell(page, 1, 5, 5));
    await page.mouse.click(corner.x, corner.y);
    // A row and a cell more of margin past the cube, drawn while the
    // pointer is still on it.
    await cell(page, 1, 6, 6).waitFor();
    const top = await centreOf(cell(page, 1, 1, 1));
    await page.mouse.click(top.x, top.y);
    await verdict(page).filter({ hasText: "2 cubes: 25 to add" }).waitFor();
    assert.equal(await cell(page, 1, 7, 7).count(), 0, "no margin above yet");
    await page.mouse.move(5, 5);
    // The margin comes above and to the left: the cubes' labels count from
    // the new first row and cell.
    await cell(page, 1, 7, 7).waitFor();
    assert.deepEqual(await pressedLabels(page), ["Layer 1, row 2, cell 2", "Layer 1, row 6, cell 6"]);
  });

  test("with two layers, a cube in layer 1's last row leaves layer 2 where it was", async () => {
    const page = await openPage(browser);
    await newFigure(page);
    await page.getByRole("button", { name: "Add a layer on top" }).click();
    await cell(page, 2, 1, 1).waitFor();
    const before = await cellBoxes(page);
    const spot = await centreOf(cell(page, 1, 5, 3));
    await page.mouse.click(spot.x, spot.y);
    await verdict(page).filter({ hasText: "1 cube: 26 to add" }).waitFor();
    assert.deepEqual(await cellBoxes(page), before);
    await page.mouse.move(5, 5);
    await cell(page, 2, 6, 3).waitFor();
  });
});

describe("the grid by keyboard", () => {
  test("one Tab stop: the arrows move, Space toggles, Page Down goes a layer up, Tab leaves", async () => {
    const page = await openPage(browser);
    await newFigure(page);
    await page.getByRole("button", { name: "Add a layer on top" }).click();
    await page.getByRole("button", { name: "Drop layer 1" }).focus();
    await page.keyboard.press("Tab");
    assert.equal(await focusedLabel(page), "Layer 1, row 1, cell 1");
    for (const key of ["ArrowRight", "ArrowRight", "ArrowDown", "ArrowDown"]) await page.keyboard.press(key);
    assert.equal(await focusedLabel(page), "Layer 1, row 3, cell 3");
    await page.keyboard.press("Space");
    await verdict(page).filter({ hasText: "1 cube: 26 to add" }).waitFor();
    assert.deepEqual(await pressedLabels(page), ["Layer 1, row 3, cell 3"]);
    assert.equal(await focusedLabel(page), "Layer 1, row 3, cell 3", "focus stays on the toggled cell");
    await page.keyboard.press("PageDown");
    assert.equal(await focusedLabel(page), "Layer 2, row 3, cell 3");
    await page.keyboard.press("Enter");
    await verdict(page).filter({ hasText: "2 cubes: 25 to add" }).waitFor();
    await page.keyboard.press("End");
    assert.equal(await focusedLabel(page), "Layer 2, row 3, cell 5");
    // Down from layer 1's last row is layer 2's first.
    await page.keyboard.press("PageUp");
    for (let i = 0; i < 3; ++i) await page.keyboard.press("ArrowDown");
    assert.equal(await focusedLabel(page), "Layer 2, row 1, cell 5");
    // Tab leaves the cells for the next control (the empty layer on top
    // that was asked for); Shift+Tab comes back to the cell used last.
    await page.keyboard.press("Tab");
    assert.equal(await focusedLabel(page), "Drop layer 3");
    await page.keyboard.press("Shift+Tab");
    assert.equal(await focusedLabel(page), "Layer 2, row 1, cell 5");
  });

  test("from the cube's grid, Show solutions is five Tab presses away", async () => {
    const page = await openPage(browser);
    await ready(page);
    await page.getByRole("button", { name: /^cube\b/ }).click();
    await verdict(page).filter({ hasText: "11520 solutions, 240 distinct" }).waitFor();
    await cell(page, 1, 3, 3).focus();
    let presses = 0;
    while (presses < 200 && (await page.evaluate(() => document.activeElement.textContent)) !== "Show solutions") {
      await page.keyboard.press("Tab");
      ++presses;
    }
    // Past the Drop buttons of layers 2 and 3, Add a layer on top and Which.
    assert.equal(presses, 5);
  });
});
