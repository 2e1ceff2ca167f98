// The page's speed, measured in Debian's Chromium (headless, software
// WebGL) against the native program:
//   - every solution of the cube counted in the page's worker (the verdict:
//     the search that breaks the symmetry, as `soma count` runs it), and every
//     solution found, kept and sorted into classes (the first `solution`
//     request), each against the same work done natively from the same text
//     (bench/page_path_bench.cpp);
//   - the verdict (the distinct count) of every library figure, asked of the
//     worker as the page asks it after an edit;
//   - a pasted text of 10 MB, refused by the reader;
//   - the page opened from disk until its library is listed;
//   - the size of soma.html.
// Run after both presets have been built (from the repository's root):
//   node web/bench/page-bench.mjs [--runs N]
// Times are medians of N runs (default 15).
import { execFileSync } from "node:child_process";
import { readdirSync, readFileSync, statSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { parseArgs } from "node:util";
import { chromium } from "playwright-core";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const { values: options } = parseArgs({ options: { runs: { type: "string", default: "15" } } });
const runs = Number(options.runs);
const pagePath = path.join(root, "build/web/soma.html");
const workerPath = path.join(root, "build/web/web/soma-worker.js");
const corePath = path.join(root, "build/web/web/soma_core.js");
const nativeBench = path.join(root, "build/release/bench/page_path_bench");
const figuresDir = path.join(root, "figures");

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const ms = (value) => `${value.toFixed(value < 10 ? 2 : 1)} ms`;

// A native benchmark of page_path_bench, as Google Benchmark times it, in ms.
function nativeTime(filter) {
  const output = execFileSync(
    nativeBench,
    [`--benchmark_filter=^${filter}$`, "--benchmark_format=json", `--benchmark_repetitions=${runs}`],
    { encoding: "utf8" },
  );
  const results = JSON.parse(output).benchmarks.filter((b) => b.run_type === "iteration");
  const toMs = { ns: 1e-6, us: 1e-3, ms: 1, s: 1e3 };
  return median(results.map((b) => b.real_time * toMs[b.time_unit]));
}

// The verdict of `text` from the compiled module called directly under node
// (the same engine as Chromium's), many times over, in ms per call: the
// worker's work without the messages, whose cost is of the order of the
// work itself for one figure.
async function directVerdict(text) {
  const createSomaCore = createRequire(import.meta.url)(corePath);
  const core = await createSomaCore();
  const start = performance.now();
  while (performance.now() - start < 1000) core.verdict({ text });
  const times = [];
  for (let k = 0; k < runs; k++) {
    const begin = performance.now();
    for (let i = 0; i < 100; i++) core.verdict({ text });
    times.push((performance.now() - begin) / 100);
  }
  return median(times);
}

// A blank page running the page's worker (the same bundle soma.html holds),
// and a function timing one request from postMessage to its answer.
async function workerPage(browser) {
  const page = await browser.newPage();
  await page.setContent("<!doctype html><title>bench</title>");
  await page.evaluate((source) => {
    const worker = new Worker(URL.createObjectURL(new Blob([source], { type: "text/javascript" })));
    let nextId = 1;
    window.timed = (request) =>
      new Promise((resolve) => {
        const id = nextId++;
        const start = performance.now();
        const listen = (event) => {
          if (event.data.id !== id) return;
          worker.removeEventListener("message", listen);
          resolve({ elapsed: performance.now() - start, answer: event.data });
        };
        worker.addEventListener("message", listen);
        worker.postMessage({ ...request, id });
      });
  }, readFileSync(workerPath, "utf8"));
  return (request) => page.evaluate((r) => window.timed(r), request);
}

// The module is compiled at once by the browser's baseline compiler and
// again, faster, in the background: the first second of requests warms it.
async function warm(ask, request, duration = 1000) {
  const start = performance.now();
  while (performance.now() - start < duration) await ask(request);
}

async function timedRuns(ask, request) {
  await ask(request);
  const times = [];
  let answer;
  for (let k = 0; k < runs; k++) {
    const run = await ask(request);
    times.push(run.elapsed);
    answer = run.answer;
  }
  return { time: median(times), answer };
}

async function openedFromDisk(browser) {
  const times = [];
  for (let k = 0; k < Math.min(runs, 7); k++) {
    const context = await browser.newContext();
    const page = await context.newPage();
    const start = performance.now();
    await page.goto(pathToFileURL(pagePath).href);
    await page.getByRole("list", { name: "Figure library" }).getByRole("button").first().waitFor();
    times.push(performance.now() - start);
    await context.close();
  }
  return median(times);
}

const browser = await chromium.launch({
  executablePath: "/usr/bin/chromium",
  args: ["--enable-unsafe-swiftshader"],
});
try {
  const ask = await workerPage(browser);
  for (const file of readdirSync(figuresDir).filter((f) => f.endsWith(".txt"))) {
    const text = readFileSync(path.join(figuresDir, file), "utf8");
    await warm(ask, { kind: "verdict", text }, 300);
  }
  // What a request costs beyond its work: the message there and back.
  const roundTrip = await timedRuns(ask, { kind: "palette" });
  console.log(`A request's round trip to the worker (palette): ${ms(roundTrip.time)}`);

  const cube = readFileSync(path.join(figuresDir, "cube.txt"), "utf8");
  await warm(ask, { kind: "verdict", text: cube });
  const counted = await timedRuns(ask, { kind: "verdict", text: cube });
  const direct = await directVerdict(cube);
  const nativeCount = nativeTime("Verdict/cube");
  console.log("Every solution of the cube counted (the verdict)");
  console.log(`  in the page's worker   ${ms(counted.time)} (${counted.answer.verdict})`);
  console.log(`  the module, called     ${ms(direct)} (under node, without the messages)`);
  console.log(`  native                 ${ms(nativeCount)}`);
  console.log(`  ratio                  ${(direct / nativeCount).toFixed(2)} (module called / native)`);

  // The worker keeps one figure's solutions: a small figure in between makes
  // each request for the cube's solutions search them anew.
  const camel = readFileSync(path.join(figuresDir, "camel.txt"), "utf8");
  const solved = [];
  for (let k = 0; k <= runs; k++) {
    await ask({ kind: "solution", text: camel });
    const run = await ask({ kind: "solution", text: cube, which: "all", index: 0 });
    if (k > 0) solved.push(run.elapsed);
  }
  const nativeSolve = nativeTime("Solutions/cube");
  console.log("Every solution of the cube found, kept and classified (the first solution shown)");
  console.log(`  in the page's worker   ${ms(median(solved))}`);
  console.log(`  native                 ${ms(nativeSolve)}`);
  console.log(`  ratio                  ${(median(solved) / nativeSolve).toFixed(2)}`);

  console.log("Verdict (distinct count) of each library figure, in the worker");
  const figures = readdirSync(figuresDir).filter((f) => f.endsWith(".txt")).sort();
  let slowest = 0;
  for (const file of figures) {
    const text = readFileSync(path.join(figuresDir, file), "utf8");
    const { time, answer } = await timedRuns(ask, { kind: "verdict", text });
    slowest = Math.max(slowest, time);
    console.log(`  ${file.padEnd(22)} ${ms(time).padStart(9)}  ${answer.verdict ?? answer.error}`);
  }
  console.log(`  slowest                ${ms(slowest)}`);

  console.log("A pasted text of 10 MB, refused by the reader (sent to the worker and back)");
  const long = {
    "one line of cubes": "#".repeat(10 * 1024 * 1024),
    "blanks": " ".repeat(10 * 1024 * 1024),
    "a coordinate line repeated": "0,0,0\n".repeat(1747627),
  };
  for (const [what, text] of Object.entries(long)) {
    const { time, answer } = await timedRuns(ask, { kind: "read", text });
    console.log(`  ${what.padEnd(28)} ${ms(time).padStart(9)}  ${answer.error}`);
  }

  console.log(`Opened from disk until the library is listed: ${ms(await openedFromDisk(browser))}`);
  console.log(`soma.html: ${statSync(pagePath).size} bytes`);
} finally {
  await browser.close();
}
