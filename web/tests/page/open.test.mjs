// Opening figures: the library, pasted text, a link, and what the page says
// when the input or the browser is not what it needs.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { cliVerdict, figuresDir, launch, openPage, pageUrl, ready, verdict } from "./page.mjs";

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

describe("the figure library", () => {
  test("the cube picked in the library reads 11520 solutions, 240 distinct", async () => {
    const page = await openPage(browser);
    await ready(page);
    await page.getByRole("button", { name: /^cube\b/ }).click();
    await verdict(page).filter({ hasText: "11520 solutions, 240 distinct" }).waitFor();
    assert.deepEqual(page.errors, []);
  });

  test("every figure is listed with the counts the command line gives", async () => {
    const page = await openPage(browser);
    await ready(page);
    const library = page.getByRole("list", { name: "Figure library" });
    for (const name of ["camel", "dog", "pegboard", "exploded-cube"]) {
      const expected = cliVerdict(readFileSync(path.join(figuresDir, `${name}.txt`), "utf8")).words;
      const entry = library.getByRole("button", { name: new RegExp(`^${name}\\b`) });
      await assert.doesNotReject(entry.filter({ hasText: expected }).waitFor({ timeout: 5000 }), name);
      await entry.click();
      await verdict(page).filter({ hasText: expected }).waitFor();
    }
  });
});

describe("bad input", () => {
  // The reader's own message with its line and column, as the command line
  // prints it after the file name.
  const badTexts = [
    ["a stray character in a picture", "Couche 1 :\n###\n#?#\n###\n"],
    ["a coordinate out of range", "0,0,0\n0,0,1\n0,12,2\n"],
    ["a layer numbered out of turn", "Couche 1 :\n###\n\nCouche 3 :\n###\n"],
  ];
  for (const [name, text] of badTexts) {
    test(`pasted text with ${name} shows the reader's line and column`, async () => {
      const cli = cliVerdict(text);
      assert.equal(cli.status, 1);
      const position = cli.words.match(/^(\d+):(\d+): (.*)$/) || cli.words.match(/^(\d+): (.*)$/);
      assert.ok(position, `the command line names a position: ${cli.line}`);
      const page = await openPage(browser);
      await ready(page);
      await page.getByText("Paste or open a file").click();
      await page.getByLabel("Figure text").fill(text);
      await page.getByRole("button", { name: "Open the text" }).click();
      await page.getByRole("alert").filter({ hasText: `text:${cli.words}` }).waitFor();
    });
  }

  test("a 10 MB paste is refused at once, in the reader's words, and the page goes on", async () => {
    const huge = "#".repeat(10 * 1024 * 1024);
    const cli = cliVerdict(huge);
    assert.equal(cli.status, 1, cli.line);
    const page = await openPage(browser);
    await ready(page);
    await page.getByText("Paste or open a file").click();
    const box = page.getByLabel("Figure text");
    await box.focus();
    const started = Date.now();
    await page.evaluate(() => {
      const data = new DataTransfer();
      data.setData("text/plain", "#".repeat(10 * 1024 * 1024));
      document.activeElement.dispatchEvent(new ClipboardEvent("paste", { clipboardData: data, bubbles: true, cancelable: true }));
    });
    await page.getByRole("alert").filter({ hasText: `pasted text:${cli.words}` }).waitFor();
    assert.ok(Date.now() - started < 2000, "refused at once");
    assert.equal(await box.inputValue(), "");
    await page.getByRole("button", { name: /^camel\b/ }).click();
    await verdict(page).filter({ hasText: "1 solution, 1 distinct" }).waitFor();
  });

  // A link whose figure no reader takes says so where the figure would
  // be, with the reader's words as the command line prints them for a
  // file; one whose encoding does not decode has no figure text to show.
  // The message goes once a figure opens.
  const unread = "This link's figure could not be read:";
  const tampered = [
    ["a figure that is not one", "#figure=Couche%201%20%3A%0A%23%23%23%0A&solution=2", unread, "Couche 1 :\n###\n"],
    ["an encoding that does not decode", "#figure=%E0%A4%A&solution=1", "This link's address does not decode", null],
    ["bytes no reader takes", "#figure=%00%01%02%C3%A9", unread, "\u0000\u0001\u0002é"],
  ];
  for (const [name, hash, problem, text] of tampered) {
    for (const viewport of [{ width: 1280, height: 900 }, { width: 375, height: 667 }]) {
      test(`a link with ${name} is told so beside the figure at ${viewport.width} px, until a figure opens`, async () => {
        const page = await openPage(browser, { hash, viewport });
        await ready(page);
        const figure = page.getByRole("region", { name: /^Figure: / });
        const message = figure.getByRole("alert").filter({ hasText: problem });
        await message.waitFor();
        if (text !== null) {
          const cli = cliVerdict(text);
          assert.equal(cli.status, 1, cli.line);
          await message.filter({ hasText: `link:${cli.words}` }).waitFor();
        }
        // Seen without scrolling, under the figure's heading.
        const box = await message.boundingBox();
        assert.ok(box.y >= 0 && box.y + box.height <= viewport.height, JSON.stringify(box));
        await page.getByRole("button", { name: /^cube\b/ }).click();
        await verdict(page).filter({ hasText: "11520 solutions, 240 distinct" }).waitFor();
        await message.waitFor({ state: "hidden" });
        assert.equal(await page.getByRole("alert").count(), 0);
        assert.deepEqual(page.errors, []);
      });
    }
  }

  test("a browser without WebAssembly is told so", async () => {
    const context = await browser.newContext();
    await context.addInitScript(() => {
      delete globalThis.WebAssembly;
    });
    const page = await context.newPage();
    await page.goto(pageUrl);
    await page.getByRole("alert").filter({ hasText: "WebAssembly" }).waitFor();
    await context.close();
  });
});
