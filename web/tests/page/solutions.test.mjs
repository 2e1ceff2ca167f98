// Looking at solutions: stepping through them, the link that opens one
// again, the building steps, pieces named and hidden, and the 3D view in
// the pieces' colours.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { cliText, downloaded, figuresDir, launch, openPage, pageUrl, ready, verdict } from "./page.mjs";

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

const pieceLetters = ["A", "B", "L", "P", "T", "V", "Z"];

async function openSolutions(page, figure) {
  await ready(page);
  await page.getByRole("button", { name: new RegExp(`^${figure}\\b`) }).click();
  await page.getByRole("button", { name: "Show solutions" }).click();
}

function layeredText(page) {
  return page.getByLabel("Layered text of the solution");
}

describe("stepping through solutions", () => {
  test("buttons and arrow keys step through the distinct solutions, as soma solve --distinct shows them", async () => {
    const page = await openPage(browser);
    await openSolutions(page, "cube");
    await page.getByText("Distinct solution 1 of 240").waitFor();
    await page.getByRole("button", { name: "Next solution" }).click();
    await page.getByText("Distinct solution 2 of 240").waitFor();
    await page.locator("body").press("ArrowRight");
    await page.getByText("Distinct solution 3 of 240").waitFor();
    await page.getByText("Layered text of this solution").click();
    const cli = cliText(["solve", "--distinct", "--show", "3", path.join(figuresDir, "cube.txt")]);
    assert.ok(cli.includes((await layeredText(page).textContent()).trim()), cli);
    await page.locator("body").press("ArrowLeft");
    await page.locator("body").press("ArrowLeft");
    await page.locator("body").press("ArrowLeft");
    await page.getByText("Distinct solution 240 of 240").waitFor();
  });

  test("a link opened in a fresh page shows the same figure and solution", async () => {
    const page = await openPage(browser);
    await openSolutions(page, "dog");
    await page.getByLabel("Which").selectOption("all");
    await page.getByText("Solution 1 of 71").waitFor();
    for (let i = 0; i < 4; ++i) await page.getByRole("button", { name: "Next solution" }).click();
    await page.getByText("Solution 5 of 71").waitFor();
    await page.getByText("Layered text of this solution").click();
    await layeredText(page).filter({ hasText: "Couche" }).waitFor();
    const text = await layeredText(page).textContent();
    const link = page.url();
    assert.match(link, /#figure=[^&]+&solution=5/);

    const fresh = await openPage(browser, { hash: new URL(link).hash });
    await verdict(fresh).filter({ hasText: "71 solutions, 71 distinct" }).waitFor();
    await fresh.getByText("Solution 5 of 71").waitFor();
    await fresh.getByText("Layered text of this solution").click();
    await layeredText(fresh).filter({ hasText: "Couche" }).waitFor();
    assert.equal(await layeredText(fresh).textContent(), text);
  });
});

describe("the worker", () => {
  // The solver runs only in the worker: the main thread never compiles or
  // starts a WebAssembly module (every way of doing so is counted there),
  // yet it gets the verdicts and the solutions, so it is free to answer
  // the person while the worker counts. (How long the main thread's tasks
  // last depends on the machine's load, so it is measured, not asserted:
  // see web/bench/.)
  test("the main thread keeps answering while the worker counts", async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 900 } });
    context.setDefaultTimeout(10000);
    await context.addInitScript(() => {
      window.modulesStarted = 0;
      for (const name of ["compile", "compileStreaming", "instantiate", "instantiateStreaming"]) {
        const original = WebAssembly[name];
        WebAssembly[name] = (...args) => {
          window.modulesStarted++;
          return original.apply(WebAssembly, args);
        };
      }
      const OriginalModule = WebAssembly.Module;
      WebAssembly.Module = function (...args) {
        window.modulesStarted++;
        return new OriginalModule(...args);
      };
    });
    const page = await context.newPage();
    await page.goto(pageUrl);
    await ready(page);
    await page.getByRole("button", { name: /^cube\b/ }).click();
    await verdict(page).filter({ hasText: "11520 solutions, 240 distinct" }).waitFor();
    await page.getByText("Layered text of this solution").click();
    await page.getByRole("button", { name: "Show solutions" }).click();
    // Clicked while the worker searches every solution of the cube.
    await page.getByLabel("Exploded view").check();
    await layeredText(page).filter({ hasText: "Couche" }).waitFor();
    assert.ok(await page.getByLabel("Exploded view").isChecked());
    assert.equal(await page.evaluate(() => window.modulesStarted), 0, "the main thread started no WebAssembly module");
    await context.close();
  });
});

describe("downloads", () => {
  test("the solution as SVG is the C++ picture soma draw makes, the 3D view a PNG", async () => {
    const page = await openPage(browser);
    await openSolutions(page, "dog");
    await page.getByLabel("Which").selectOption("all");
    for (let i = 0; i < 4; ++i) await page.getByRole("button", { name: "Next solution" }).click();
    await page.getByText("Solution 5 of 71").waitFor();
    const untitled = (svg) => svg.replace(/<title>[^<]*<\/title>/, "");
    const svg = (await downloaded(page, "Download the solution as SVG")).toString("utf8");
    const cli = cliText(["draw", "--solution", "5", "-o", "-", path.join(figuresDir, "dog.txt")]);
    assert.equal(untitled(svg), untitled(cli));
    const png = await downloaded(page, "Download the 3D view as PNG");
    assert.equal(png.subarray(1, 4).toString("latin1"), "PNG");
    const box = await page.getByRole("img", { name: /3D view/ }).boundingBox();
    // The drawing's size, less the view's border.
    assert.ok(Math.abs(png.readUInt32BE(16) - box.width) <= 4, `${png.readUInt32BE(16)} wide, the view ${box.width}`);
  });
});

describe("the building steps", () => {
  test("play, pause, step and back follow the building order the steps picture gives", async () => {
    const svg = cliText(["draw", "--steps", "--solution", "1", "-o", "-", path.join(figuresDir, "dog.txt")]);
    const captions = [...svg.matchAll(/<text[^>]*>([^<]*)<\/text>/g)].map((match) => match[1]);
    const steps = [];
    for (let i = 0; i < captions.length; ++i) {
      const step = captions[i].match(/^Step (\d+): ([A-Z])$/);
      if (step) steps.push(`Step ${step[1]} of 7: piece ${step[2]}, ${captions[i + 1]}`);
    }
    assert.equal(steps.length, 7, svg);

    const page = await openPage(browser);
    await openSolutions(page, "dog");
    await page.getByLabel("Which").selectOption("all");
    await page.getByText("Solution 1 of 71").waitFor();
    await page.getByRole("button", { name: "Play the building steps" }).click();
    await page.getByText(steps[0]).waitFor();
    await page.getByText(steps[1]).waitFor();
    await page.getByRole("button", { name: "Pause" }).click();
    const paused = await page.getByText(/^Step \d of 7/).textContent();
    await page.getByRole("button", { name: "Next step" }).click();
    const index = steps.indexOf(paused);
    assert.ok(index >= 0, paused);
    await page.getByText(steps[index + 1]).waitFor();
    await page.getByRole("button", { name: "Step back" }).click();
    await page.getByText(steps[index]).waitFor();
    for (let i = index + 1; i < 7; ++i) {
      await page.getByRole("button", { name: "Next step" }).click();
      await page.getByText(steps[i]).waitFor();
    }
  });
});

describe("the 3D view", () => {
  // The pieces' colours as the C++ pictures fill them: each piece's three
  // shades, from the style sheet of the pieces picture.
  const shades = {};
  for (const [, letter, shade, hex] of readFileSync(path.join(figuresDir, "pieces.svg"), "utf8").matchAll(/\.([A-Z])([0-2])\{fill:#([0-9a-f]{6})\}/g)) {
    (shades[letter] ||= []).push(hex);
  }

  async function coloursSeen(page) {
    const png = await page.getByRole("img", { name: /3D view/ }).screenshot();
    return page.evaluate(
      async ({ data, shades }) => {
        const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
        const canvas = new OffscreenCanvas(image.width, image.height);
        const context = canvas.getContext("2d");
        context.drawImage(image, 0, 0);
        const pixels = context.getImageData(0, 0, image.width, image.height).data;
        const wanted = Object.entries(shades).flatMap(([letter, hexes]) =>
          hexes.map((hex) => [letter, ...[0, 2, 4].map((i) => parseInt(hex.slice(i, i + 2), 16))]),
        );
        const counts = { background: 0 };
        const first = [pixels[0], pixels[1], pixels[2]];
        for (let i = 0; i < pixels.length; i += 4) {
          if (pixels[i] === first[0] && pixels[i + 1] === first[1] && pixels[i + 2] === first[2]) counts.background++;
          for (const [letter, r, g, b] of wanted) {
            if (Math.abs(pixels[i] - r) + Math.abs(pixels[i + 1] - g) + Math.abs(pixels[i + 2] - b) <= 6) {
              counts[letter] = (counts[letter] || 0) + 1;
            }
          }
        }
        counts.total = pixels.length / 4;
        return counts;
      },
      { data: png.toString("base64"), shades },
    );
  }

  test("a solution is drawn in the seven piece colours, and a hidden piece goes", async () => {
    const page = await openPage(browser);
    await openSolutions(page, "cube");
    await page.getByText("Distinct solution 1 of 240").waitFor();
    await page.getByLabel("Exploded view").check();
    const seen = await coloursSeen(page);
    assert.ok(seen.background < seen.total * 0.9, `not blank: ${JSON.stringify(seen)}`);
    for (const letter of pieceLetters) assert.ok((seen[letter] || 0) > 200, `${letter} seen: ${JSON.stringify(seen)}`);

    await page.getByLabel("Show piece T").uncheck();
    const hidden = await coloursSeen(page);
    assert.ok((hidden.T || 0) < 20, `T hidden: ${JSON.stringify(hidden)}`);
    assert.ok((hidden.V || 0) > 200);
  });

  test("pointing at a piece names it", async () => {
    const page = await openPage(browser);
    await openSolutions(page, "cube");
    await page.getByText("Distinct solution 1 of 240").waitFor();
    await page.getByRole("img", { name: /3D view/ }).hover();
    await page.getByText(/^Piece [ABLPTVZ]$/).waitFor();
  });
});
