// Phones and touch: the solution's view and its step controls on one
// screen of 375 px, every target at least 44 x 44 CSS px, and hints that
// speak of the input in use.

import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { launch, openPage, pageUrl, ready, verdict } from "./page.mjs";

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

const phone = { width: 375, height: 667 };

function inViewport(box, viewport) {
  return box && box.y >= 0 && box.x >= 0 && box.y + box.height <= viewport.height && box.x + box.width <= viewport.width;
}

// The controls that step through a solution and its building steps.
const stepping = ["Previous solution", "Next solution", "Play the building steps", "Pause", "Step back", "Next step"];

describe("a phone's screen", () => {
  test("at 375 px, after Show solutions the 3D view and the step controls are all on screen", async () => {
    const page = await openPage(browser, { viewport: phone });
    await ready(page);
    await page.getByRole("button", { name: /^cube\b/ }).click();
    await verdict(page).filter({ hasText: "11520 solutions, 240 distinct" }).waitFor();
    await page.getByRole("button", { name: "Show solutions" }).click();
    await page.getByText("Distinct solution 1 of 240 (solution 1)").waitFor();
    const view = page.getByRole("img", { name: /3D view/ });
    const boxes = { view: await view.boundingBox() };
    for (const name of stepping) boxes[name] = await page.getByRole("button", { name, exact: true }).boundingBox();
    for (const [name, box] of Object.entries(boxes)) assert.ok(inViewport(box, phone), `${name}: ${JSON.stringify(box)}`);
    // Stepping does not scroll the view away.
    const scrolled = await page.evaluate(() => window.scrollY);
    await page.getByRole("button", { name: "Next step" }).click();
    await page.getByText(/^Step 1 of 7/).waitFor();
    assert.equal(await page.evaluate(() => window.scrollY), scrolled);
    assert.ok(inViewport(await view.boundingBox(), phone));
  });

  test("at 375 px, Back to the figure brings back the figure's 3D view, on screen and focused", async () => {
    const page = await openPage(browser, { viewport: phone });
    await ready(page);
    await page.getByRole("button", { name: /^dog\b/ }).click();
    await verdict(page).filter({ hasText: "71 solutions, 71 distinct" }).waitFor();
    await page.getByRole("button", { name: "Show solutions" }).click();
    await page.getByText("Distinct solution 1 of 71 (solution 1)").waitFor();
    await page.getByRole("button", { name: "Back to the figure" }).click();
    await page.getByText("71 distinct solutions to see").waitFor();
    const view = page.getByRole("img", { name: /3D view/ });
    await page.waitForFunction(() => document.activeElement && document.activeElement.id === "scene");
    await page.waitForTimeout(100);
    assert.ok(inViewport(await view.boundingBox(), phone), JSON.stringify(await view.boundingBox()));
  });
});

// Every target a finger or the mouse presses, as its box: a radio button
// or a check box is pressed through its label, which is the target.
function targetsSmallerThan(least) {
  const selector = [
    "button", "a[href]", "select", "textarea", "summary", "canvas",
    "input:not([type=radio]):not([type=checkbox]):not([type=file])",
    "label:has(> input[type=radio])", "label:has(> input[type=checkbox])", "label:has(> input[type=file])",
  ].join(", ");
  const small = [];
  let measured = 0;
  for (const element of document.querySelectorAll(selector)) {
    const box = element.getBoundingClientRect();
    if (element.getClientRects().length === 0 || box.width === 0) continue;
    measured++;
    if (box.width < least - 0.01 || box.height < least - 0.01) {
      const name = element.getAttribute("aria-label") || element.textContent.trim().slice(0, 40) || element.tagName;
      small.push(`${name}: ${box.width.toFixed(1)} x ${box.height.toFixed(1)}`);
    }
  }
  return { measured, small };
}

describe("targets", () => {
  for (const viewport of [phone, { width: 1280, height: 900 }]) {
    test(`at ${viewport.width} px every target is at least 44 x 44 CSS px, in the library, editing, a solution and its steps`, async () => {
      const page = await openPage(browser, { viewport });
      await ready(page);
      const measure = async (state) => {
        const { measured, small } = await page.evaluate(targetsSmallerThan, 44);
        assert.ok(measured > 30, `${state}: ${measured} targets measured`);
        assert.deepEqual(small, [], state);
      };
      await page.getByText("Paste or open a file").click();
      await measure("the library");
      await page.getByRole("button", { name: /^dog\b/ }).click();
      await verdict(page).filter({ hasText: "71 solutions, 71 distinct" }).waitFor();
      await page.getByRole("button", { name: "Add a layer on top" }).click();
      await page.getByLabel("Name").fill("dog");
      await page.getByRole("button", { name: "Keep this figure" }).click();
      await page.getByRole("button", { name: "Open dog" }).waitFor();
      await measure("the dog being edited, kept in My figures");
      await page.getByRole("button", { name: "Show solutions" }).click();
      await page.getByText("Layered text of this solution").click();
      await page.getByRole("button", { name: "Next step" }).click();
      await page.getByText(/^Step 1 of 7/).waitFor();
      await measure("a solution's building steps");
    });
  }
});

describe("hints", () => {
  const mouseWords = /Shift\+click|wheel/;
  const touchWords = /Tap a face|pinch/;

  async function hint(page) {
    const shown = page.locator(".view3d").getByText(/to turn/).filter({ visible: true });
    assert.equal(await shown.count(), 1);
    return shown.textContent();
  }

  test("under a mouse the hint speaks of clicks and the wheel, after a touch of taps and pinches", async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 }, hasTouch: true });
    const page = await context.newPage();
    await page.goto(pageUrl);
    await ready(page);
    await page.mouse.click(5, 5);
    const byMouse = await hint(page);
    assert.match(byMouse, mouseWords);
    assert.doesNotMatch(byMouse, touchWords);
    await page.tap("h1");
    const byTouch = await hint(page);
    assert.match(byTouch, touchWords);
    assert.doesNotMatch(byTouch, mouseWords);
    await context.close();
  });

  test("solving by hand, the tray's hint speaks of taps on a phone and of clicks under a mouse", async () => {
    const trayHint = (page) => page.locator(".play-box").getByText(/^Choose a piece/).filter({ visible: true });
    for (const [device, press, words, other] of [
      [{ viewport: phone, hasTouch: true, isMobile: true }, "tap", /tap the cubes/, /click/],
      [{ viewport: { width: 1280, height: 900 } }, "click", /click the cubes/, /tap/],
    ]) {
      const context = await browser.newContext(device);
      const page = await context.newPage();
      await page.goto(pageUrl);
      await ready(page);
      await page.getByRole("button", { name: /^cube\b/ })[press]();
      await verdict(page).filter({ hasText: "11520 solutions" }).waitFor();
      await page.getByRole("button", { name: "Solve it yourself" })[press]();
      await page.getByRole("group", { name: "Pieces to put in" }).waitFor();
      assert.equal(await trayHint(page).count(), 1);
      const text = await trayHint(page).textContent();
      assert.match(text, words);
      assert.doesNotMatch(text, other);
      await context.close();
    }
  });

  test("a phone starts with the touch hint", async () => {
    const context = await browser.newContext({ viewport: phone, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    await page.goto(pageUrl);
    await ready(page);
    assert.match(await hint(page), touchWords);
    await context.close();
  });
});
