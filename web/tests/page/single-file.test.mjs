// soma.html as one file: opened from disk with no flag, or served by a plain
// static server, it lists the library (so its worker, made from a Blob, runs
// the WebAssembly it carries) without asking the network for anything; a
// browser without WebAssembly is told so.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createServer } from "node:http";
import { after, before, test } from "node:test";
import { launch, pagePath, pageUrl } from "./page.mjs";

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

// A fresh page on `url`, with every URL it requests noted.
async function open(url, { withoutWebAssembly = false } = {}) {
  const context = await browser.newContext();
  context.setDefaultTimeout(10000);
  if (withoutWebAssembly) {
    await context.addInitScript(() => {
      delete globalThis.WebAssembly;
    });
  }
  const page = await context.newPage();
  page.requested = [];
  page.on("request", (request) => page.requested.push(request.url()));
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  await page.goto(url);
  return page;
}

async function libraryListed(page) {
  const library = page.getByRole("list", { name: "Figure library" });
  await library.getByRole("button", { name: /\bcube\b/ }).first().waitFor();
  return library.getByRole("listitem").count();
}

// Only the page itself, and what it makes from its own bytes.
function assertNoOtherRequest(page, url) {
  const others = page.requested.filter(
    (requested) => requested !== url && !/^(blob|data):/.test(requested),
  );
  assert.deepEqual(others, []);
}

test("opened from disk, the page lists the library and asks for nothing else", async () => {
  const page = await open(pageUrl);
  assert.ok((await libraryListed(page)) >= 19);
  assertNoOtherRequest(page, pageUrl);
  assert.deepEqual(page.errors, []);
  await page.context().close();
});

test("served by a static server, the page works the same", async () => {
  const html = readFileSync(pagePath);
  const server = createServer((request, response) => {
    response.writeHead(200, { "content-type": "text/html; charset=utf-8" });
    response.end(html);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  try {
    const url = `http://127.0.0.1:${server.address().port}/soma.html`;
    const page = await open(url);
    assert.ok((await libraryListed(page)) >= 19);
    assertNoOtherRequest(page, url);
    await page.context().close();
  } finally {
    server.close();
  }
});

test("a browser without WebAssembly is told that the page needs it", async () => {
  const page = await open(pageUrl, { withoutWebAssembly: true });
  const alert = page.getByRole("alert").filter({ hasText: "WebAssembly" });
  await alert.waitFor();
  assert.match(await alert.textContent(), /cannot run WebAssembly/);
  await page.context().close();
});
