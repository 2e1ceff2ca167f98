// The keyboard's focus when a button disables itself, and the building
// steps' buttons enabled only when they have something to do.

import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { launch, openPage, ready, verdict } from "./page.mjs";

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

function focusedName(page) {
  return page.evaluate(() => {
    const element = document.activeElement;
    return element ? element.getAttribute("aria-label") ?? element.textContent.trim() : null;
  });
}

async function enabled(page, names) {
  const states = {};
  for (const name of names) states[name] = await page.getByRole("button", { name, exact: true }).isEnabled();
  return states;
}

// Presses Enter on the focused button and waits for the focus to settle on
// `expected` (the handing on happens once the button is disabled).
async function pressAndExpectFocus(page, expected) {
  await page.keyboard.press("Enter");
  await page.waitForFunction(
    (name) => {
      const element = document.activeElement;
      return element && (element.getAttribute("aria-label") ?? element.textContent.trim()) === name;
    },
    expected,
    { timeout: 5000 },
  ).catch(() => {});
  assert.equal(await focusedName(page), expected);
}

const stepButtons = ["Play the building steps", "Pause", "Step back", "Next step"];

describe("focus after a button goes away", () => {
  test("a layer dropped by its Drop button leaves the focus in the layer grid", async () => {
    const page = await openPage(browser);
    await ready(page);
    await page.getByRole("button", { name: /^dog\b/ }).click();
    await verdict(page).filter({ hasText: "71 solutions, 71 distinct" }).waitFor();
    const grid = page.getByRole("grid", { name: "Layers", exact: true });
    for (const [layer, cubesLeft] of [["Drop layer 4", "22 cubes"], ["Drop layer 1", "18 cubes"]]) {
      await grid.getByRole("button", { name: layer, exact: true }).focus();
      await page.keyboard.press("Enter");
      await verdict(page).filter({ hasText: cubesLeft }).waitFor();
      const focused = await page.evaluate(() => `${document.activeElement.tagName} ${document.activeElement.getAttribute("aria-label")}`);
      assert.equal(focused, "BUTTON Layer 1, row 1, cell 1", `after ${layer}`);
    }
  });
});

describe("focus after a button disables itself", () => {
  test("each button that disables itself hands the focus to the next sensible one", async () => {
    const page = await openPage(browser);
    await ready(page);
    await page.getByRole("button", { name: /^camel\b/ }).click();
    await verdict(page).filter({ hasText: "1 solution, 1 distinct" }).waitFor();

    await page.getByRole("button", { name: "Show solutions" }).focus();
    await pressAndExpectFocus(page, "Next solution");
    await page.getByText("Distinct solution 1 of 1 (solution 1)").waitFor();

    await page.getByRole("button", { name: "Next step" }).focus();
    for (let step = 1; step < 7; ++step) {
      await page.keyboard.press("Enter");
      await page.getByText(new RegExp(`^Step ${step} of 7`)).waitFor();
    }
    // The last step disables Next step.
    await pressAndExpectFocus(page, "Step back");
    await page.getByText(/^Step 7 of 7/).waitFor();
    for (let step = 6; step > 0; --step) {
      await page.keyboard.press("Enter");
      await page.getByText(new RegExp(`^Step ${step} of 7`)).waitFor();
    }
    // Step 0 disables Step back.
    await pressAndExpectFocus(page, "Next step");
    await page.getByText(/^Step 0 of 7/).waitFor();

    await page.getByRole("button", { name: "Play the building steps" }).focus();
    await pressAndExpectFocus(page, "Pause");
    await pressAndExpectFocus(page, "Play the building steps");

    await page.getByRole("button", { name: "Back to the figure" }).focus();
    await pressAndExpectFocus(page, "Show solutions");

    // Undo back to the start of the history, then Redo to its end.
    await page.getByRole("button", { name: "Undo" }).focus();
    await pressAndExpectFocus(page, "Redo");
    await verdict(page).filter({ hasText: "0 cubes: 27 to add" }).waitFor();
    await pressAndExpectFocus(page, "Undo");
    await verdict(page).filter({ hasText: "1 solution, 1 distinct" }).waitFor();
    assert.deepEqual(page.errors, []);
  });
});

describe("focus when the solution goes", () => {
  test("a focused step button, its solution gone, hands the focus to the 3D view for a link pasted in the address, to Show solutions for the solution edited away", async () => {
    const page = await openPage(browser);
    await ready(page);
    await page.getByRole("button", { name: /^camel\b/ }).click();
    await verdict(page).filter({ hasText: "1 solution, 1 distinct" }).waitFor();
    const camel = new URL(page.url()).hash;
    await page.getByRole("button", { name: /^dog\b/ }).click();
    await verdict(page).filter({ hasText: "71 solutions, 71 distinct" }).waitFor();
    await page.getByRole("button", { name: "Show solutions" }).click();
    await page.getByText("Distinct solution 1 of 71 (solution 1)").waitFor();
    const settled = () => page.waitForFunction(() => document.activeElement !== document.body, null, { timeout: 3000 }).catch(() => {});
    for (const name of ["Next step", "Play the building steps"]) {
      await page.getByRole("button", { name, exact: true }).focus();
      if (name === "Play the building steps") await pressAndExpectFocus(page, "Pause");
      await page.evaluate((hash) => {
        window.location.hash = hash;
      }, camel);
      await verdict(page).filter({ hasText: "1 solution, 1 distinct" }).waitFor();
      await settled();
      assert.match(await focusedName(page), /^3D view of the figure/, `from ${name}`);
      // Back to the dog's address, its solution shown.
      await page.evaluate(() => window.history.back());
      await page.getByText("Distinct solution 1 of 71 (solution 1)").waitFor();
    }
    // The same figure without its solution: Show solutions is there at once.
    await page.getByRole("button", { name: "Next step" }).focus();
    await page.evaluate(() => {
      window.location.hash = window.location.hash.replace(/&solution=1\b/, "");
    });
    await page.getByText("71 distinct solutions to see").waitFor();
    await settled();
    assert.equal(await focusedName(page), "Show solutions");
  });
});

describe("the building steps' buttons", () => {
  test("Play is enabled only with a solution to play, and not while it plays", async () => {
    const page = await openPage(browser);
    await ready(page);
    const none = { "Play the building steps": false, Pause: false, "Step back": false, "Next step": false };
    assert.deepEqual(await enabled(page, stepButtons), none, "an empty figure");
    await page.getByRole("button", { name: /^bridge\b/ }).click();
    await verdict(page).filter({ hasText: /^0 solutions/ }).waitFor();
    assert.deepEqual(await enabled(page, stepButtons), none, "a figure without solution");
    await page.getByRole("button", { name: /^dog\b/ }).click();
    await verdict(page).filter({ hasText: "71 solutions, 71 distinct" }).waitFor();
    assert.deepEqual(await enabled(page, stepButtons), none, "a figure before Show solutions");

    await page.getByRole("button", { name: "Show solutions" }).click();
    await page.getByText("Distinct solution 1 of 71 (solution 1)").waitFor();
    assert.deepEqual(await enabled(page, stepButtons), { ...none, "Play the building steps": true, "Step back": true, "Next step": true });
    await page.getByRole("button", { name: "Play the building steps" }).click();
    await page.getByText(/^Step 1 of 7/).waitFor();
    assert.equal(await page.getByRole("button", { name: "Play the building steps" }).isEnabled(), false, "while playing");
    assert.equal(await page.getByRole("button", { name: "Pause" }).isEnabled(), true, "while playing");
    // Played to its end, there is again something to play: from the start.
    await page.getByText(/^Step 7 of 7/).waitFor({ timeout: 15000 });
    await page.getByRole("button", { name: "Play the building steps" }).and(page.locator(":enabled")).waitFor();
    assert.deepEqual(await enabled(page, stepButtons), { ...none, "Play the building steps": true, "Step back": true });

    await page.getByRole("button", { name: "Back to the figure" }).click();
    await page.getByText("71 distinct solutions to see").waitFor();
    assert.deepEqual(await enabled(page, stepButtons), none, "back on the figure");
  });
});
