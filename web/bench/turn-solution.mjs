// How smoothly a solution turns: soma.html opened from disk in Debian's
// Chromium with software WebGL (SwiftShader), the cube's first solution
// shown and turned for a few seconds, two ways:
// - by the keyboard: the view focused and an arrow key pressed at every
//   frame, from inside the page, so every frame shows a new turn and the
//   frames per second are the turns drawn per second;
// - by the pointer: Playwright dragging across the view, each move waiting
//   for the page to take it; the frames the browser gets through meanwhile
//   and the moves it takes are both counted (the driver's round trip, not
//   the page, bounds the moves).
//
//   node web/bench/turn-solution.mjs [build/web/soma.html] [seconds]
//
// Prints frames per second at a desktop and at a phone's size, and the
// main thread's long tasks while the worker searches the cube's solutions.

import path from "node:path";
import { pathToFileURL } from "node:url";
import { chromium } from "playwright-core";

const pagePath = path.resolve(process.argv[2] || "build/web/soma.html");
const seconds = Number(process.argv[3] || 4);

// The cube's first solution shown; the page keeps, in `longTasks`, the
// main thread's tasks over 50 ms from the click until the solution is drawn
// (the worker searches every solution meanwhile).
async function solutionPage(browser, viewport, exploded) {
  const page = await browser.newPage({ viewport });
  await page.goto(pathToFileURL(pagePath).href);
  await page.getByRole("button", { name: /^cube\b/ }).click();
  await page.getByRole("status").filter({ hasText: "240 distinct" }).waitFor();
  await page.evaluate(() => {
    window.longTasks = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.longTasks.push(Math.round(entry.duration));
    }).observe({ type: "longtask" });
  });
  await page.getByText("Layered text of this solution").click();
  await page.getByRole("button", { name: "Show solutions" }).click();
  await page.getByLabel("Layered text of the solution").filter({ hasText: "Couche" }).waitFor();
  page.longTasks = await page.evaluate(() => window.longTasks.splice(0));
  if (exploded) await page.getByLabel("Exploded view").check();
  return page;
}

let longTasksSeen = [];

async function byKeys(browser, viewport, { exploded }) {
  const page = await solutionPage(browser, viewport, exploded);
  longTasksSeen = page.longTasks;
  await page.getByRole("img", { name: /3D view/ }).focus();
  const times = await page.evaluate(
    (milliseconds) =>
      new Promise((resolve) => {
        const view = document.activeElement;
        const times = [];
        const tick = (now) => {
          times.push(now);
          if (now - times[0] > milliseconds) return resolve(times);
          view.dispatchEvent(new KeyboardEvent("keydown", { key: "ArrowRight", bubbles: true }));
          requestAnimationFrame(tick);
        };
        requestAnimationFrame(tick);
      }),
    seconds * 1000,
  );
  await page.close();
  return summary(times);
}

function summary(times) {
  const span = (times[times.length - 1] - times[0]) / 1000;
  const gaps = times.slice(1).map((time, i) => time - times[i]).sort((a, b) => a - b);
  return { fps: (times.length - 1) / span, p95: gaps[Math.floor(gaps.length * 0.95)], slowest: gaps[gaps.length - 1] };
}

async function byPointer(browser, viewport, { exploded }) {
  const page = await solutionPage(browser, viewport, exploded);
  const view = page.getByRole("img", { name: /3D view/ });
  const box = await view.boundingBox();
  const y = box.y + box.height / 2;
  await page.evaluate(() => {
    window.frameTimes = [];
    const tick = (now) => {
      window.frameTimes.push(now);
      if (!window.stopCounting) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
  await page.mouse.move(box.x + box.width * 0.2, y);
  await page.mouse.down();
  const started = Date.now();
  let step = 0;
  while (Date.now() - started < seconds * 1000) {
    const phase = (step++ % 120) / 120;
    const x = box.x + box.width * (0.2 + 0.6 * (phase < 0.5 ? phase * 2 : 2 - phase * 2));
    await page.mouse.move(x, y + Math.sin(step / 10) * 20);
  }
  await page.mouse.up();
  const times = await page.evaluate(() => {
    window.stopCounting = true;
    return window.frameTimes;
  });
  await page.close();
  return { ...summary(times), moves: step / seconds, canvas: `${Math.round(box.width)}x${Math.round(box.height)}` };
}

const browser = await chromium.launch({
  executablePath: "/usr/bin/chromium",
  args: ["--enable-unsafe-swiftshader"],
});
for (const [name, viewport] of [
  ["desktop 1280x900", { width: 1280, height: 900 }],
  ["phone 375x800", { width: 375, height: 800 }],
]) {
  for (const exploded of [false, true]) {
    const what = `${name}${exploded ? ", exploded" : ""}`;
    const keys = await byKeys(browser, viewport, { exploded });
    if (!exploded) console.log(`${what}, main-thread tasks over 50 ms while the first solution comes: [${longTasksSeen}]`);
    console.log(
      `${what}, arrow key every frame: ${keys.fps.toFixed(1)} turns drawn/s ` +
        `(95% of frames within ${keys.p95.toFixed(1)} ms, slowest ${keys.slowest.toFixed(1)} ms)`,
    );
    const drag = await byPointer(browser, viewport, { exploded });
    console.log(
      `${what}, pointer drag: ${drag.fps.toFixed(1)} frames/s, ${drag.moves.toFixed(1)} moves/s ` +
        `(canvas ${drag.canvas}, 95% of frames within ${drag.p95.toFixed(1)} ms, slowest ${drag.slowest.toFixed(1)} ms)`,
    );
  }
}
await browser.close();
