// The live verdict, as a person meets it: soma.html opened from disk in
// Debian's Chromium, each figure of the library opened, then one of its
// cubes taken away and put back in the layer grid; the time from the click
// to the new words in the status, for both edits (26 cubes: counted at once;
// 27 cubes again: the figure searched), medians of N tries.
//
//   node web/bench/edit-verdict.mjs [build/web/soma.html] [N]
import path from "node:path";
import { pathToFileURL } from "node:url";
import { chromium } from "playwright-core";

const pagePath = path.resolve(process.argv[2] || "build/web/soma.html");
const tries = Number(process.argv[3] || 9);

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Clicks the grid cell labelled `label` from inside the page and waits for
// the status to say something else than `before` (and than the note that
// a count is under way): the time in ms, and the words.
function clickAndTime(page, label, before) {
  return page.evaluate(
    ({ label, before }) =>
      new Promise((resolve) => {
        const status = document.querySelector('[role="status"]');
        const settled = () => status.textContent !== before && !/Counting/.test(status.textContent);
        const start = performance.now();
        const observer = new MutationObserver(() => {
          if (!settled()) return;
          observer.disconnect();
          resolve({ time: performance.now() - start, words: status.textContent });
        });
        observer.observe(status, { childList: true, characterData: true, subtree: true });
        document.querySelector(`[aria-label="${CSS.escape(label)}"]`).click();
      }),
    { label, before },
  );
}

const browser = await chromium.launch({
  executablePath: "/usr/bin/chromium",
  args: ["--enable-unsafe-swiftshader"],
});
try {
  const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
  await page.goto(pathToFileURL(pagePath).href);
  const library = page.getByRole("list", { name: "Figure library" });
  await library.getByRole("button").first().waitFor();
  // Each entry's button is named by the figure's name, then its counts.
  const names = await library.getByRole("listitem").evaluateAll((items) =>
    items.map((item) => item.querySelector("button").firstChild.nextSibling?.textContent ?? ""),
  );
  console.log("figure                 take a cube away   put it back   verdict");
  let slowest = 0;
  for (const name of names) {
    const entry = library.getByRole("button", { name: new RegExp(`^${name}\\b`) });
    // The library lists each figure with its verdict: once the status says
    // the same, the figure is open (the previous figure's words may match
    // any pattern, so waiting for a pattern could time the wrong figure).
    const listed = (await entry.locator(".figure-counts").textContent()).trim();
    await entry.click();
    const status = page.getByRole("status");
    await page.waitForFunction(
      (listed) => document.querySelector('[role="status"]').textContent.trim() === listed,
      listed,
    );
    const verdict = listed;
    if (!/solution/.test(verdict)) continue; // a file the reader refuses
    const label = await page
      .locator('[aria-label^="Layer"][aria-pressed="true"]')
      .first()
      .getAttribute("aria-label");
    const away = [];
    const back = [];
    for (let k = 0; k < tries; k++) {
      away.push((await clickAndTime(page, label, verdict)).time);
      const returned = await clickAndTime(page, label, await status.textContent());
      if (returned.words.trim() !== verdict) throw new Error(`${name}: ${returned.words} after the edit`);
      back.push(returned.time);
    }
    slowest = Math.max(slowest, median(back));
    console.log(
      `${name.padEnd(22)} ${median(away).toFixed(1).padStart(10)} ms ${median(back).toFixed(1).padStart(10)} ms   ${verdict}`,
    );
  }
  console.log(`slowest verdict after an edit: ${slowest.toFixed(1)} ms`);
} finally {
  await browser.close();
}
