// A shown solution's two numbers, its place among the distinct solutions
// and its number in the command line's order, in the words, the live
// region, the SVG's title and the downloads' names, all as `soma solve`
// and `soma draw` have them; a link asking for a solution beyond the list.

import assert from "node:assert/strict";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { cliText, downloaded, figuresDir, launch, openPage, ready, verdict } from "./page.mjs";

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

const cubeFile = path.join(figuresDir, "cube.txt");

async function downloadName(page, button) {
  const [download] = await Promise.all([page.waitForEvent("download"), page.getByRole("button", { name: button }).click()]);
  return download.suggestedFilename();
}

describe("the numbers of a solution", () => {
  test("distinct solution 74 of the cube is solution 85, in its words, title and file names, as soma solve says", async () => {
    // The command line's own pairing: "Distinct solution 74 (solution 85)".
    const distinct = cliText(["solve", "--distinct", "--show", "74", cubeFile]);
    const [, place, number] = distinct.match(/^Distinct solution (\d+) \(solution (\d+)\)$/m);
    assert.deepEqual([place, number], ["74", "85"]);
    const byNumber = cliText(["solve", "--show", number, cubeFile]);

    const page = await openPage(browser);
    await ready(page);
    await page.getByRole("button", { name: /^cube\b/ }).click();
    await verdict(page).filter({ hasText: "11520 solutions, 240 distinct" }).waitFor();
    const hash = new URL(page.url()).hash;
    await page.evaluate((link) => {
      window.location.hash = link;
    }, `${hash}&solution=74`);
    const words = page.getByText(`Distinct solution 74 of 240 (solution ${number})`, { exact: true });
    await words.waitFor();
    // Announced: the words are a polite live region of their own.
    assert.equal(await words.getAttribute("aria-live"), "polite");
    await page.getByText(`On the command line: soma solve --show ${number}`).waitFor();
    await page.getByText("Layered text of this solution").click();
    const text = (await page.getByLabel("Layered text of the solution").textContent()).trim();
    assert.ok(byNumber.includes(text), byNumber);
    assert.ok(distinct.includes(text), distinct);

    const svg = (await downloaded(page, "Download the solution as SVG")).toString("utf8");
    assert.match(svg, new RegExp(`<title>Solution ${number} of cube \\(distinct solution 74 of 240\\)</title>`));
    const drawn = cliText(["draw", "--solution", number, "-o", "-", cubeFile]);
    const untitled = (picture) => picture.replace(/<title>[^<]*<\/title>/, "");
    assert.equal(untitled(svg), untitled(drawn));
    assert.equal(await downloadName(page, "Download the solution as SVG"), `cube-distinct-74-solution-${number}.svg`);
    assert.equal(await downloadName(page, "Download the 3D view as PNG"), `cube-distinct-74-solution-${number}.png`);
    assert.equal(await downloadName(page, "Download the figure"), "cube.txt");

    // In the list of all solutions the place is the number.
    await page.getByLabel("Which").selectOption("all");
    await page.getByText("Solution 1 of 11520", { exact: true }).waitFor();
    await page.getByRole("button", { name: "Previous solution" }).click();
    await page.getByText("Solution 11520 of 11520", { exact: true }).waitFor();
    await page.getByText("On the command line: soma solve --show 11520").waitFor();
    assert.equal(await downloadName(page, "Download the solution as SVG"), "cube-solution-11520.svg");
    assert.deepEqual(page.errors, []);
  });

  test("a link asking for solution 999 of the dog says what there is, beside the list, until a solution shows", async () => {
    const page = await openPage(browser);
    await ready(page);
    await page.getByRole("button", { name: /^dog\b/ }).click();
    await verdict(page).filter({ hasText: "71 solutions, 71 distinct" }).waitFor();
    const link = `${new URL(page.url()).hash}&solution=999`;
    const fresh = await openPage(browser, { hash: link });
    await ready(fresh);
    const panel = fresh.getByRole("region", { name: "Solutions" });
    const note = panel.getByText("The link asks for distinct solution 999, but dog has 71 distinct solutions: choose one below.");
    await note.waitFor();
    await panel.getByText("71 distinct solutions to see").waitFor();
    await fresh.getByRole("button", { name: "Show solutions" }).click();
    await fresh.getByText("Distinct solution 1 of 71 (solution 1)").waitFor();
    await note.waitFor({ state: "hidden" });
    await fresh.context().close();
    await page.context().close();
  });

  test("the note on a link's solution 999 leaves when its figure is opened again from the library", async () => {
    const page = await openPage(browser);
    await ready(page);
    await page.getByRole("button", { name: /^dog\b/ }).click();
    await verdict(page).filter({ hasText: "71 solutions, 71 distinct" }).waitFor();
    const hash = new URL(page.url()).hash.replace(/&name=dog\b/, "&name=my%20dog");
    const fresh = await openPage(browser, { hash: `${hash}&solution=999` });
    await ready(fresh);
    const note = fresh.getByText("The link asks for distinct solution 999, but my dog has 71 distinct solutions: choose one below.");
    await note.waitFor();
    await fresh.getByRole("button", { name: /^dog\b/ }).click();
    await fresh.getByRole("heading", { level: 2, name: "Figure: dog" }).waitFor();
    await note.waitFor({ state: "hidden" });
    await fresh.context().close();
    await page.context().close();
  });

  test("the open figure's name is shown, your figure once it is edited, and again after undo", async () => {
    const page = await openPage(browser);
    await ready(page);
    const heading = page.getByRole("heading", { level: 2, name: /^Figure: / });
    await heading.filter({ hasText: "Figure: your figure" }).waitFor();
    await page.getByRole("button", { name: /^chair\b/ }).click();
    await heading.filter({ hasText: "Figure: chair" }).waitFor();
    await page.getByRole("grid", { name: "Layers" }).getByRole("button", { pressed: true }).first().click();
    await heading.filter({ hasText: "Figure: your figure" }).waitFor();
    await page.getByRole("button", { name: "Undo" }).click();
    await heading.filter({ hasText: "Figure: chair" }).waitFor();
  });
});
