// Clicks aimed at faces in the 3D view, as a person aims them: library
// figures built cube by cube from one cube on the floor, cubes removed and
// marked by name, a shown solution that a click or a tap does not change,
// and the marks a mouse sees before it clicks.
//
// A click goes to the centre of a face, which the page's read-only test
// entry (window.somaTest.faceCentre, docs/page.md) places on the screen and
// says whether the camera sees it; when no face the next cube needs is in
// sight, the test turns the view with the arrow keys, as a person would.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { cliVerdict, downloaded, figuresDir, launch, openPage, pageUrl, ready, verdict } from "./page.mjs";

let browser;
before(async () => {
  browser = await launch();
});
after(() => browser.close());

const directions = [[1, 0, 0], [-1, 0, 0], [0, 1, 0], [0, -1, 0], [0, 0, 1], [0, 0, -1]];
const key = (cell) => cell.join(",");
const plus = (a, b) => a.map((value, axis) => value + b[axis]);
const minus = (a, b) => a.map((value, axis) => value - b[axis]);

// The cubes of a figure file, [x, y, z] and the letter placed there (null
// for a plain cube): one "x,y,z" line per cube (the library's files), or
// drawn layer by layer (the page's download): layer lines open the layers,
// one text line a row, one character a cell.
function cubesOfText(text) {
  const lines = text.split("\n").map((line) => line.replace(/;.*/, "").trim());
  const coordinates = lines.map((line) => line.match(/^(-?\d+),(-?\d+),(-?\d+)$/)).filter(Boolean);
  if (coordinates.length) return coordinates.map((match) => ({ cell: match.slice(1, 4).map(Number), letter: null }));
  const cubes = [];
  let layer = -1;
  let row = 0;
  for (const line of lines) {
    if (/^(Couche|Layer|layer)\b/.test(line)) {
      layer += 1;
      row = 0;
    } else if (line !== "") {
      [...line.replace(/\s+/g, "")].forEach((mark, cell) => {
        if (mark === "." || mark === "-") return;
        cubes.push({ cell: [layer, row, cell], letter: /[A-Z]/i.test(mark) ? mark.toUpperCase() : null });
      });
      row += 1;
    }
  }
  return cubes;
}

// Cells moved so that each axis starts at 0, sorted: two figures that are
// the same up to a shift give the same list.
function shifted(cells) {
  const low = [0, 1, 2].map((axis) => Math.min(...cells.map((cell) => cell[axis])));
  return cells.map((cell) => key(minus(cell, low))).sort();
}

function faceCentre(page, cell, normal) {
  return page.evaluate(([cell, normal]) => window.somaTest.faceCentre(cell, normal), [cell, normal]);
}

function view(page) {
  return page.getByRole("img", { name: /3D view/ });
}

async function expectCount(page, count) {
  const words =
    count === 27
      ? /solutions?, \d+ distinct/
      : new RegExp(count < 27 ? `^${count} cubes?: ${27 - count} to add$` : `^${count} cubes: ${count - 27} too many$`);
  await verdict(page).filter({ hasText: words }).waitFor();
}

// Of the cells still to build, those against a face of a built cube, with
// that face: the built cube and the normal pointing to the new cell.
function nextFaces(built, wanted) {
  const faces = [];
  for (const cell of wanted) {
    if (built.has(key(cell))) continue;
    for (const direction of directions) {
      const beside = minus(cell, direction);
      if (built.has(key(beside))) faces.push({ cell, on: beside, normal: direction });
    }
  }
  return faces;
}

// Finds a face in `faces` that is in sight. The view keeps its frame as the
// figure grows, so when none is, the test first resets the view (Home)
// to frame the figure as it is now, then turns it round by the left arrow;
// after each full turn it tilts by the down arrow to look from lower, and
// under the floor for a bottom face.
async function aimAtOneOf(page, faces) {
  const stepsPerTurn = 24; // the arrow keys turn by 15 degrees
  for (const face of faces) {
    const at = await faceCentre(page, face.on, face.normal);
    if (at.visible) return { face, at };
  }
  await view(page).press("Home");
  for (let tilt = 0; tilt < 4; ++tilt) {
    for (let turn = 0; turn < stepsPerTurn; ++turn) {
      for (const face of faces) {
        const at = await faceCentre(page, face.on, face.normal);
        if (at.visible) return { face, at };
      }
      await view(page).press("ArrowLeft");
    }
    for (let press = 0; press < 5; ++press) await view(page).press("ArrowDown");
  }
  throw new Error(`no face in sight of ${JSON.stringify(faces.map((face) => face.cell))}`);
}

// Builds `wanted` (cells of layer 0 and up) from nothing by clicks in the
// 3D view only: the first cube by a click on its cell of the floor, each
// next one by a click on the centre of a visible face of a built cube.
async function buildByAim(page, wanted) {
  await page.getByRole("button", { name: "New figure" }).click();
  await page.getByRole("radio", { name: "Add cube" }).check();
  const first = wanted.find((cell) => cell[0] === 0);
  const floor = await faceCentre(page, first, [-1, 0, 0]);
  assert.ok(floor.visible, `the floor under ${first} is in sight`);
  await page.mouse.click(floor.x, floor.y);
  const built = new Set([key(first)]);
  await expectCount(page, 1);
  while (built.size < wanted.length) {
    const { face, at } = await aimAtOneOf(page, nextFaces(built, wanted));
    await page.mouse.click(at.x, at.y);
    built.add(key(face.cell));
    await expectCount(page, built.size);
  }
}

describe("building library figures by aimed clicks", () => {
  for (const name of ["cube", "dog", "lighthouse", "camel", "staircase", "snake"]) {
    test(`${name}: built by clicks on faces, its download is the library file up to a shift and its verdict the command line's`, async () => {
      const text = readFileSync(path.join(figuresDir, `${name}.txt`), "utf8");
      const wanted = cubesOfText(text).map(({ cell }) => cell);
      const page = await openPage(browser);
      await ready(page);
      await buildByAim(page, wanted);
      const picture = (await downloaded(page, "Download the figure")).toString("utf8");
      assert.deepEqual(shifted(cubesOfText(picture).map(({ cell }) => cell)), shifted(wanted));
      const cli = cliVerdict(text);
      assert.equal(cli.status, 0, cli.line);
      await verdict(page).filter({ hasText: new RegExp(`^${escape(cli.words)}$`) }).waitFor();
      assert.deepEqual(page.errors, []);
    });
  }
});

// The cube as the library opens it: layer x from 0 at the bottom, row y
// from 0 at the back, cell z from 0 at the left.
const cubeCells = [];
for (let x = 0; x < 3; ++x) for (let y = 0; y < 3; ++y) for (let z = 0; z < 3; ++z) cubeCells.push([x, y, z]);

async function openCube(page) {
  await ready(page);
  await page.getByRole("button", { name: /^cube\b/ }).click();
  await verdict(page).filter({ hasText: "11520 solutions, 240 distinct" }).waitFor();
}

async function clickFace(page, cell, normal) {
  const at = await faceCentre(page, cell, normal);
  assert.ok(at.visible, `face ${normal} of ${cell} in sight`);
  await page.mouse.click(at.x, at.y);
}

describe("Remove and Place aimed at named cubes", () => {
  // Each named cube is removed by a click on one of its faces; a cube then
  // added on top of the back-left corner brings the figure back to 27
  // cubes, so that its download shows which cube went.
  const removals = [
    ["the top-front-right cube by its front face", [2, 2, 2], [0, 1, 0]],
    ["the top-middle cube by its top face", [2, 1, 1], [1, 0, 0]],
    ["the middle-front-left cube by its front face", [1, 2, 0], [0, 1, 0]],
    ["the bottom-front-right cube by its right face", [0, 2, 2], [0, 0, 1]],
  ];
  for (const [name, cell, normal] of removals) {
    test(`Remove cube takes away ${name}`, async () => {
      const page = await openPage(browser);
      await openCube(page);
      await page.getByRole("radio", { name: "Remove cube" }).check();
      await clickFace(page, cell, normal);
      await expectCount(page, 26);
      await page.getByRole("radio", { name: "Add cube" }).check();
      await page.mouse.move(0, 0);
      await clickFace(page, [2, 0, 0], [1, 0, 0]);
      await expectCount(page, 27);
      const picture = (await downloaded(page, "Download the figure")).toString("utf8");
      const expected = [...cubeCells.filter((kept) => key(kept) !== key(cell)), [3, 0, 0]];
      assert.deepEqual(shifted(cubesOfText(picture).map(({ cell }) => cell)), shifted(expected));
    });
  }

  test("Place piece marks the four cubes whose top faces are clicked, and the verdict is the command line's", async () => {
    const page = await openPage(browser);
    await openCube(page);
    await page.getByRole("radio", { name: "Place piece" }).check();
    await page.getByLabel("Piece to place").selectOption("T");
    const marked = [[2, 0, 0], [2, 0, 1], [2, 0, 2], [2, 1, 1]];
    for (const cell of marked) await clickFace(page, cell, [1, 0, 0]);
    await verdict(page).filter({ hasText: /distinct/ }).waitFor();
    const picture = (await downloaded(page, "Download the figure")).toString("utf8");
    const cubes = cubesOfText(picture);
    assert.equal(cubes.length, 27);
    const ofT = cubes.filter(({ letter }) => letter === "T").map(({ cell }) => key(cell)).sort();
    assert.deepEqual(ofT, marked.map(key).sort(), picture);
    const cli = cliVerdict(picture);
    await verdict(page).filter({ hasText: new RegExp(`^${escape(cli.words)}$`) }).waitFor();
  });
});

// The letter at cell [x, y, z] of the layered text of a solution (layer
// x + 1, line y, cell z).
function letterAt(layered, [x, y, z]) {
  const layers = layered.split(/Couche \d+ :/).slice(1);
  const lines = layers[x].split("\n").map((line) => line.trim()).filter(Boolean);
  return lines[y].split(/\s+/)[z];
}

describe("a shown solution is for looking", () => {
  const ways = [
    ["a click", false, (page, at) => page.mouse.click(at.x, at.y)],
    ["a double tap", true, async (page, at) => {
      await page.touchscreen.tap(at.x, at.y);
      await page.touchscreen.tap(at.x, at.y);
    }],
  ];
  for (const [name, touch, press] of ways) {
    test(`${name} on the cube's solution names the piece under it and leaves the figure unchanged`, async () => {
      const context = await browser.newContext({ viewport: { width: 1280, height: 900 }, hasTouch: touch, acceptDownloads: true });
      context.setDefaultTimeout(10000);
      const page = await context.newPage();
      page.errors = [];
      page.on("pageerror", (error) => page.errors.push(error.message));
      await page.goto(pageUrl);
      await openCube(page);
      await page.getByRole("button", { name: "Show solutions" }).click();
      await page.getByText("Distinct solution 1 of 240").waitFor();
      await page.getByText("Layered text of this solution").click();
      const layered = page.getByLabel("Layered text of the solution");
      await layered.filter({ hasText: "Couche" }).waitFor();
      const address = page.url();
      const cell = [2, 1, 1];
      const at = await faceCentre(page, cell, [1, 0, 0]);
      assert.ok(at.visible);
      await press(page, at);
      await page.getByText(`Piece ${letterAt(await layered.textContent(), cell)}`, { exact: true }).waitFor();
      await page.getByText("Distinct solution 1 of 240").waitFor();
      assert.equal(page.url(), address);
      await verdict(page).filter({ hasText: "11520 solutions, 240 distinct" }).waitFor();
      await page.getByRole("button", { name: "Back to the figure" }).click();
      const picture = (await downloaded(page, "Download the figure")).toString("utf8");
      assert.deepEqual(shifted(cubesOfText(picture).map(({ cell }) => cell)), shifted(cubeCells));
      assert.deepEqual(page.errors, []);
      await context.close();
    });
  }
});

describe("the camera", () => {
  const close = (a, b) => Math.hypot(a.x - b.x, a.y - b.y) < 0.01;
  // A face's centre from the view's top left corner: a button's click may
  // scroll the page, which moves the view but not what it shows.
  const onView = (page, cell, normal) =>
    page.evaluate(([cell, normal]) => {
      const rect = document.querySelector("canvas").getBoundingClientRect();
      const at = window.somaTest.faceCentre(cell, normal);
      return { ...at, x: at.x - rect.left, y: at.y - rect.top, width: rect.width, height: rect.height };
    }, [cell, normal]);

  test("adding and removing cubes leaves every other face where it was on the screen", async () => {
    const page = await openPage(browser);
    await openCube(page);
    const watched = [[[2, 0, 0], [1, 0, 0]], [[0, 2, 2], [0, 1, 0]], [[1, 2, 0], [0, 0, -1]]];
    const places = () => Promise.all(watched.map(([cell, normal]) => faceCentre(page, cell, normal)));
    const before = await places();
    // A fourth cell in a row (an even width) and a fourth layer.
    await clickFace(page, [1, 1, 2], [0, 0, 1]);
    await expectCount(page, 28);
    await clickFace(page, [2, 2, 2], [1, 0, 0]);
    await expectCount(page, 29);
    (await places()).forEach((place, i) => assert.ok(close(place, before[i]), `${watched[i]}: ${JSON.stringify([before[i], place])}`));
    await page.getByRole("radio", { name: "Remove cube" }).check();
    await clickFace(page, [1, 1, 3], [0, 0, 1]);
    await expectCount(page, 28);
    (await places()).forEach((place, i) => assert.ok(close(place, before[i]), `${watched[i]}: ${JSON.stringify([before[i], place])}`));
  });

  test("keys turn and tilt the view, Reset view brings back the opening frame", async () => {
    const page = await openPage(browser);
    await openCube(page);
    // A corner's top: the middle of the top lies on the axis the view
    // turns about.
    const face = () => onView(page, [2, 0, 0], [1, 0, 0]);
    const opening = await face();
    await view(page).press("ArrowLeft");
    const turned = await face();
    assert.ok(!close(turned, opening), "turned");
    await view(page).press("ArrowUp");
    assert.ok(!close(await face(), turned), "tilted");
    await page.getByRole("button", { name: "Reset view" }).click();
    assert.ok(close(await face(), opening), "reset");
    await view(page).press("ArrowDown");
    await view(page).press("Home");
    assert.ok(close(await face(), opening), "reset by Home");
  });

  test("Top looks straight down on the middle of the top, Front straight at the middle of the front", async () => {
    const page = await openPage(browser);
    await openCube(page);
    await page.getByRole("button", { name: "Top view" }).click();
    const top = await onView(page, [2, 1, 1], [1, 0, 0]);
    assert.ok(top.visible && Math.hypot(top.x - top.width / 2, top.y - top.height / 2) < 1, JSON.stringify(top));
    await page.getByRole("button", { name: "Front view" }).click();
    const front = await onView(page, [1, 2, 1], [0, 1, 0]);
    assert.ok(front.visible && Math.abs(front.x - front.width / 2) < 1, JSON.stringify(front));
    assert.equal((await faceCentre(page, [1, 2, 2], [0, 0, 1])).visible, false, "no right face seen from the front");
  });
});

// The mean colour of the 3 x 3 pixels of the page around (x, y).
async function colourAt(page, { x, y }) {
  const png = await page.screenshot({ clip: { x: Math.round(x) - 1, y: Math.round(y) - 1, width: 3, height: 3 } });
  return page.evaluate(async (data) => {
    const image = await createImageBitmap(await (await fetch(`data:image/png;base64,${data}`)).blob());
    const context = new OffscreenCanvas(image.width, image.height).getContext("2d");
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const mean = [0, 0, 0];
    for (let i = 0; i < pixels.length; i += 4) for (let c = 0; c < 3; ++c) mean[c] += pixels[i + c] / (pixels.length / 4);
    return mean.map(Math.round);
  }, png.toString("base64"));
}

function differs(a, b) {
  return a.reduce((sum, value, channel) => sum + Math.abs(value - b[channel]), 0) > 30;
}

describe("what a mouse sees before it clicks", () => {
  test("hovering a face with Add cube marks that face and shows the ghost of the cube against it; leaving takes both away", async () => {
    const page = await openPage(browser);
    await openCube(page);
    const face = await faceCentre(page, [2, 2, 2], [1, 0, 0]);
    // The ghost of the cube above stands over the face, up to its own top.
    const ghostTop = await faceCentre(page, [3, 2, 2], [1, 0, 0]);
    const before = { face: await colourAt(page, face), ghost: await colourAt(page, ghostTop) };
    await page.mouse.move(face.x, face.y);
    await expectColourChange(page, face, before.face);
    await expectColourChange(page, ghostTop, before.ghost);
    await page.mouse.move(5, 5);
    await expectColour(page, face, before.face);
    await expectColour(page, ghostTop, before.ghost);
  });

  test("hovering a cube with Remove cube marks that cube, and the mark follows the pointer to the next cube", async () => {
    const page = await openPage(browser);
    await openCube(page);
    await page.getByRole("radio", { name: "Remove cube" }).check();
    const right = await faceCentre(page, [2, 2, 2], [0, 1, 0]);
    const left = await faceCentre(page, [2, 2, 0], [0, 1, 0]);
    const before = { right: await colourAt(page, right), left: await colourAt(page, left) };
    await page.mouse.move(right.x, right.y);
    await expectColourChange(page, right, before.right);
    assert.ok(!differs(await colourAt(page, left), before.left), "the other cube is not marked");
    await page.mouse.move(left.x, left.y);
    await expectColourChange(page, left, before.left);
    await expectColour(page, right, before.right);
  });
});

// The mark is drawn at the next frame: these wait for it, a few frames at
// most.
async function expectColour(page, at, wanted) {
  for (let frame = 0; frame < 20 && differs(await colourAt(page, at), wanted); ++frame) {
    await page.evaluate(() => new Promise(requestAnimationFrame));
  }
  assert.ok(!differs(await colourAt(page, at), wanted), `back to ${wanted}`);
}

async function expectColourChange(page, at, before) {
  for (let frame = 0; frame < 20 && !differs(await colourAt(page, at), before); ++frame) {
    await page.evaluate(() => new Promise(requestAnimationFrame));
  }
  assert.ok(differs(await colourAt(page, at), before), `changed from ${before}`);
}

function escape(text) {
  return text.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
}
