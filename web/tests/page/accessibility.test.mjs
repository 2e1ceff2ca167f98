// An accessibility scan with axe-core of the page's main states: the
// library, a figure being edited, a solution and its building steps, at a
// desktop's and a phone's width. No violation of serious or critical
// impact is allowed; the lesser ones are listed in the test's output.

import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { AxeBuilder } from "@axe-core/playwright";
import { launch, openPage, ready, verdict } from "./page.mjs";

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

async function scan(page, state, t) {
  const { violations, passes } = await new AxeBuilder({ page }).analyze();
  // The scan looked at the page: the rules that passed include the ones
  // about its controls' names.
  assert.ok(passes.some((rule) => rule.id === "button-name" && rule.nodes.length > 20), `${state}: buttons scanned`);
  const grave = violations.filter((violation) => violation.impact === "serious" || violation.impact === "critical");
  const described = (list) =>
    list.map((violation) => `${violation.impact} ${violation.id}: ${violation.nodes.map((node) => node.target.join(" ")).join(", ")}`);
  const minor = described(violations.filter((violation) => !grave.includes(violation)));
  if (minor.length) t.diagnostic(`${state}: ${minor.join("; ")}`);
  assert.deepEqual(described(grave), [], state);
}

describe("accessibility", () => {
  for (const viewport of [{ width: 1280, height: 900 }, { width: 375, height: 667 }]) {
    test(`at ${viewport.width} px axe finds nothing serious or critical in the library, editing, a solution and its steps`, async (t) => {
      const page = await openPage(browser, { viewport });
      await ready(page);
      await scan(page, "the library", t);

      await page.getByRole("button", { name: /^dog\b/ }).click();
      await verdict(page).filter({ hasText: "71 solutions, 71 distinct" }).waitFor();
      await page.getByRole("radio", { name: "Place piece" }).check();
      await page.getByLabel("Piece to place").selectOption("T");
      await page.getByRole("grid", { name: "Layers" }).getByRole("button", { pressed: true }).first().click();
      await page.getByText(/^the 1 cells? marked T (is|are) not a T$/).waitFor();
      await scan(page, "a figure being edited, a piece being placed", t);

      await page.getByRole("button", { name: "Undo" }).click();
      await verdict(page).filter({ hasText: "71 solutions, 71 distinct" }).waitFor();
      await page.getByRole("button", { name: "Show solutions" }).click();
      await page.getByText("Distinct solution 1 of 71 (solution 1)").waitFor();
      await page.getByText("Layered text of this solution").click();
      await scan(page, "a solution", t);

      await page.getByRole("button", { name: "Next step" }).click();
      await page.getByRole("button", { name: "Next step" }).click();
      await page.getByText(/^Step 2 of 7/).waitFor();
      await scan(page, "the building steps", t);
      assert.deepEqual(page.errors, []);
    });
  }
});
