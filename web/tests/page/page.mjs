// What the page tests share: the built page opened from disk in Debian's
// Chromium (software WebGL, no other flag), and the native command line to
// compare the page's words with.
//
// SOMA_PAGE names build/web/soma.html and SOMA_CLI the native `soma`; both
// default to the paths of the presets' build folders.

import { execFileSync, spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { chromium } from "playwright-core";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../..");
export const pagePath = process.env.SOMA_PAGE || path.join(root, "build/web/soma.html");
export const cliPath = process.env.SOMA_CLI || path.join(root, "build/release/bin/soma");
export const pageUrl = pathToFileURL(pagePath).href;
export const figuresDir = path.join(root, "figures");

export async function launch() {
  if (!existsSync(pagePath)) throw new Error(`${pagePath} is missing: build the web preset first`);
  return chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--enable-unsafe-swiftshader"] });
}

// A fresh page (its own storage) on soma.html, `hash` appended; errors of
// the page's scripts are collected in page.errors.
export async function openPage(browser, { hash = "", viewport = { width: 1280, height: 900 } } = {}) {
  const context = await browser.newContext({ viewport, acceptDownloads: true });
  context.setDefaultTimeout(10000);
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  await page.goto(pageUrl + hash);
  return page;
}

// The page is ready once the library lists its figures.
export async function ready(page) {
  await page.getByRole("list", { name: "Figure library" }).getByRole("button").first().waitFor();
}

export function verdict(page) {
  return page.getByRole("status");
}

// What the command line says about a figure text: the words after
// "NAME: " of `soma count --distinct` (stdout for a count, stderr for a
// figure it refuses to read), and its exit status.
export function cliVerdict(text) {
  if (!existsSync(cliPath)) throw new Error(`${cliPath} is missing: build the release preset first`);
  const dir = mkdtempSync(path.join(tmpdir(), "soma-page-"));
  const file = path.join(dir, "figure.txt");
  writeFileSync(file, text);
  const run = spawnSync(cliPath, ["count", "--distinct", file], { encoding: "utf8" });
  const line = (run.stdout || run.stderr).trim();
  return { words: line.slice(file.length).replace(/^: ?/, ""), status: run.status, line, file };
}

export function cliText(args) {
  return execFileSync(cliPath, args, { encoding: "utf8" });
}

// The cells of the layer grid that hold a cube.
export function cubeCells(page) {
  return page.getByRole("grid", { name: "Layers", exact: true }).getByRole("button", { pressed: true });
}

// Downloads what `button` offers and returns its text.
export async function downloaded(page, buttonName) {
  const [download] = await Promise.all([
    page.waitForEvent("download"),
    page.getByRole("button", { name: buttonName }).click(),
  ]);
  const stream = await download.createReadStream();
  const chunks = [];
  for await (const chunk of stream) chunks.push(chunk);
  return Buffer.concat(chunks);
}
