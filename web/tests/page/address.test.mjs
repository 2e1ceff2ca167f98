// The address and the browser's storage: a hand-edited address opens its
// figure, every figure has a link that opens it, each tab keeps its own
// work over a reload, and My figures outlives the browser.

import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { chromium } from "playwright-core";
import { cubeCells, figuresDir, launch, openPage, pageUrl, ready, verdict } from "./page.mjs";

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

function cell(page, layer, row, column) {
  return page
    .getByRole("grid", { name: "Layers", exact: true })
    .getByRole("button", { name: `Layer ${layer}, row ${row}, cell ${column}`, exact: true });
}

// The grid's cubes as "label: ■" or "label: T".
async function gridCubes(page) {
  const cubes = await cubeCells(page).evaluateAll((cells) =>
    cells.map((one) => `${one.getAttribute("aria-label")}: ${one.textContent}`),
  );
  return cubes.sort();
}

// The same cubes wherever the grid has them: each as "layer,row,cell:
// mark" counted from the figure's own first layer, row and cell.
function shapeOf(cubes) {
  const cells = cubes.map((label) => {
    const [, layer, row, column, mark] = label.match(/^Layer (\d+), row (\d+), cell (\d+): (.)$/);
    return [Number(layer), Number(row), Number(column), mark];
  });
  const low = [0, 1, 2].map((axis) => Math.min(...cells.map((one) => one[axis])));
  return cells.map(([layer, row, column, mark]) => `${layer - low[0]},${row - low[1]},${column - low[2]}: ${mark}`).sort();
}

function figureHeading(page) {
  return page.getByRole("heading", { level: 2, name: /^Figure: / });
}

const dogText = readFileSync(path.join(figuresDir, "dog.txt"), "utf8");

describe("the address", () => {
  test("an address edited by hand opens its figure and solution, and the next edit starts from it", async () => {
    const page = await openPage(browser);
    await ready(page);
    await page.getByRole("button", { name: /^cube\b/ }).click();
    await verdict(page).filter({ hasText: "11520 solutions, 240 distinct" }).waitFor();
    // Only the # part changes, as when a person edits the address bar:
    // no reload, only a hashchange.
    await page.evaluate((text) => {
      window.notReloaded = true;
      window.location.hash = `#figure=${encodeURIComponent(text)}&solution=5&list=all&name=dog`;
    }, dogText);
    await verdict(page).filter({ hasText: "71 solutions, 71 distinct" }).waitFor();
    await page.getByText("Solution 5 of 71").waitFor();
    await figureHeading(page).filter({ hasText: "Figure: dog" }).waitFor();
    assert.equal(await page.evaluate(() => window.notReloaded), true);

    await page.getByRole("button", { name: "Back to the figure" }).click();
    await cubeCells(page).first().click();
    await verdict(page).filter({ hasText: "26 cubes: 1 to add" }).waitFor();
    await figureHeading(page).filter({ hasText: "Figure: your figure" }).waitFor();
    assert.match(new URL(page.url()).hash, /^#unfinished=/);
    // Undo goes back to the dog, then to the cube the tab had before.
    await page.getByRole("button", { name: "Undo" }).click();
    await figureHeading(page).filter({ hasText: "Figure: dog" }).waitFor();
    await page.getByRole("button", { name: "Undo" }).click();
    await verdict(page).filter({ hasText: "11520 solutions, 240 distinct" }).waitFor();
    assert.deepEqual(page.errors, []);
  });

  test("Copy link of a figure short of its cubes gives a link that opens it, its marks too", async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
    await context.addInitScript(() => {
      Object.defineProperty(navigator, "clipboard", {
        value: { writeText: async (text) => void (window.copied = text) },
      });
    });
    const page = await context.newPage();
    await page.goto(pageUrl);
    await ready(page);
    await page.getByRole("button", { name: "New figure" }).click();
    for (const column of [2, 3, 4]) await cell(page, 1, 3, column).click();
    await page.getByRole("radio", { name: "Place piece" }).check();
    await page.getByLabel("Piece to place").selectOption("T");
    await cell(page, 1, 3, 3).click();
    await cell(page, 1, 4, 3).click();
    await verdict(page).filter({ hasText: "4 cubes: 23 to add" }).waitFor();
    const built = await gridCubes(page);
    await page.getByRole("button", { name: "Copy link" }).click();
    await page.getByText("Link copied.").waitFor();
    const link = await page.evaluate(() => window.copied);
    assert.match(link, /^file:.*soma\.html#unfinished=[^&]+$/);

    const fresh = await openPage(browser, { hash: new URL(link).hash });
    await ready(fresh);
    await verdict(fresh).filter({ hasText: "4 cubes: 23 to add" }).waitFor();
    assert.deepEqual(shapeOf(await gridCubes(fresh)), shapeOf(built));
    // The marked cubes are only two of the T's four: the shape check says so.
    await fresh.getByText("the 2 cells marked T are not a T").waitFor();
    await context.close();
    await fresh.context().close();
  });
});

describe("storage", () => {
  test("two tabs keep their own figure and undo over a reload", async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
    const first = await context.newPage();
    const second = await context.newPage();
    for (const page of [first, second]) {
      await page.goto(pageUrl);
      await ready(page);
    }
    await first.getByRole("button", { name: "New figure" }).click();
    for (const column of [2, 3, 4]) await cell(first, 1, 3, column).click();
    await verdict(first).filter({ hasText: "3 cubes: 24 to add" }).waitFor();
    await second.getByRole("button", { name: /^camel\b/ }).click();
    await verdict(second).filter({ hasText: "1 solution, 1 distinct" }).waitFor();
    await cubeCells(second).first().click();
    await verdict(second).filter({ hasText: "26 cubes: 1 to add" }).waitFor();
    const firstCubes = await gridCubes(first);
    const secondCubes = await gridCubes(second);

    for (const page of [first, second]) {
      await page.reload();
      await ready(page);
    }
    await verdict(first).filter({ hasText: "3 cubes: 24 to add" }).waitFor();
    assert.deepEqual(await gridCubes(first), firstCubes);
    await verdict(second).filter({ hasText: "26 cubes: 1 to add" }).waitFor();
    assert.deepEqual(await gridCubes(second), secondCubes);
    // Each tab's undo history came back with it.
    await first.getByRole("button", { name: "Undo" }).click();
    await verdict(first).filter({ hasText: "2 cubes: 25 to add" }).waitFor();
    await second.getByRole("button", { name: "Undo" }).click();
    await verdict(second).filter({ hasText: "1 solution, 1 distinct" }).waitFor();
    await figureHeading(second).filter({ hasText: "Figure: camel" }).waitFor();
    await context.close();
  });

  test("where the browser refuses storage the page builds, links and says that nothing is kept", async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
    await context.addInitScript(() => {
      for (const name of ["sessionStorage", "localStorage"]) {
        Object.defineProperty(window, name, {
          get() {
            throw new DOMException("refused", "SecurityError");
          },
        });
      }
    });
    const page = await context.newPage();
    page.errors = [];
    page.on("pageerror", (error) => page.errors.push(error.message));
    await page.goto(pageUrl);
    await ready(page);
    await cell(page, 1, 3, 3).click();
    await verdict(page).filter({ hasText: "1 cube: 26 to add" }).waitFor();
    await page.waitForURL(/#unfinished=/);
    await page.getByLabel("Name").fill("one");
    await page.getByRole("button", { name: "Keep this figure" }).click();
    await page.getByText(/or the browser keeps none/).waitFor();
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test("another figure kept under a name already kept is said to replace it, and the name is listed once", async () => {
    const page = await openPage(browser);
    await ready(page);
    const keep = async (figure, words) => {
      await page.getByRole("button", { name: new RegExp(`^${figure}\\b`) }).click();
      await figureHeading(page).filter({ hasText: `Figure: ${figure}` }).waitFor();
      await page.getByLabel("Name").fill("mine");
      await page.getByRole("button", { name: "Keep this figure" }).click();
      await page.getByText(words, { exact: true }).waitFor();
    };
    await keep("dog", "Kept as mine.");
    await keep("dog", "Kept as mine.");
    await keep("cube", "Kept as mine, in place of the other figure of that name.");
    const kept = page.getByRole("list", { name: "My figures" });
    assert.deepEqual(await kept.getByRole("button", { name: /^Open / }).allTextContents(), ["mine"]);
    await page.getByRole("button", { name: /^dog\b/ }).click();
    await kept.getByRole("button", { name: "Open mine" }).click();
    await verdict(page).filter({ hasText: "11520 solutions, 240 distinct" }).waitFor();
  });

  test("a figure kept by name in My figures is there after the browser restarts", async () => {
    const profile = mkdtempSync(path.join(tmpdir(), "soma-profile-"));
    const start = () =>
      chromium.launchPersistentContext(profile, {
        executablePath: "/usr/bin/chromium",
        args: ["--enable-unsafe-swiftshader"],
        viewport: { width: 1280, height: 900 },
      });
    try {
      let context = await start();
      let page = context.pages()[0] ?? (await context.newPage());
      await page.goto(pageUrl);
      await ready(page);
      await page.getByRole("button", { name: "New figure" }).click();
      for (const row of [2, 3]) await cell(page, 1, row, 2).click();
      await verdict(page).filter({ hasText: "2 cubes: 25 to add" }).waitFor();
      const built = await gridCubes(page);
      await page.getByLabel("Name").fill("tower base");
      await page.getByRole("button", { name: "Keep this figure" }).click();
      await page.getByText("Kept as tower base.").waitFor();
      await figureHeading(page).filter({ hasText: "Figure: tower base" }).waitFor();
      await page.getByRole("button", { name: /^dog\b/ }).click();
      await page.getByLabel("Name").fill("");
      await page.getByRole("button", { name: "Keep this figure" }).click();
      await page.getByText("Give the figure a name to keep it by.").waitFor();
      await page.getByLabel("Name").fill("my dog");
      await page.getByRole("button", { name: "Keep this figure" }).click();
      await page.getByText("Kept as my dog.").waitFor();
      await context.close();

      context = await start();
      page = context.pages()[0] ?? (await context.newPage());
      await page.goto(pageUrl);
      await ready(page);
      const kept = page.getByRole("list", { name: "My figures" });
      assert.deepEqual(await kept.getByRole("button", { name: /^Open / }).allTextContents(), [
        "tower base (unfinished)",
        "my dog",
      ]);
      await kept.getByRole("button", { name: "Open tower base" }).click();
      await verdict(page).filter({ hasText: "2 cubes: 25 to add" }).waitFor();
      await figureHeading(page).filter({ hasText: "Figure: tower base" }).waitFor();
      assert.deepEqual(shapeOf(await gridCubes(page)), shapeOf(built));
      await kept.getByRole("button", { name: "Open my dog" }).click();
      await verdict(page).filter({ hasText: "71 solutions, 71 distinct" }).waitFor();
      await kept.getByRole("button", { name: "Forget tower base" }).click();
      assert.deepEqual(await kept.getByRole("button", { name: /^Open / }).allTextContents(), ["my dog"]);
      await context.close();
    } finally {
      rmSync(profile, { recursive: true, force: true });
    }
  });
});
