#!/usr/bin/env node
// Picks the figures that the page's "Give me a puzzle" opens: a few hundred figures with
// exactly one solution, from the census of several boxes, chosen to be varied, written in the
// catalogue's format (docs/identity.md) so that the page reads them as it reads the catalogue.
//
//   node scripts/select-puzzles.mjs --soma build/release/bin/soma 3x3x4 2x3x6 2x2x9 > web/puzzles.txt
//   node scripts/select-puzzles.mjs 3x3x4=census-3x3x4.jsonl ...   (census lines saved before)
//
// A BOX argument runs `soma census BOX` (niced, --jobs threads); BOX=FILE reads the census
// lines of that box from FILE ('-': standard input). Each line is `CODE NAME 1 1 census-BOX`,
// NAME being BOX-RANK: the figure is the RANK-th figure line of `soma census BOX` (from 1), so
// `soma census BOX | sed -n RANKp` gives it back.
//
// Varied: the figures of a box are sorted into groups by their surface (the faces of cubes
// that touch no other cube: 54 is as compact as 27 cubes get, more is spikier, with holes and
// overhangs), and each box's share is drawn round the groups in turn, within a group in an
// order fixed by a hash of the code, so the same census always gives the same selection and a
// chiral figure's mirror image, which comes right after it, is seldom drawn with it.
import { spawn } from "node:child_process";
import { createReadStream } from "node:fs";
import { createInterface } from "node:readline";
import { parseArgs } from "node:util";

const { values: options, positionals: boxes } = parseArgs({
  allowPositionals: true,
  options: {
    soma: { type: "string", default: "build/release/bin/soma" },
    jobs: { type: "string", default: "8" },
    count: { type: "string", default: "240" },
  },
});
if (boxes.length === 0) {
  console.error("usage: select-puzzles.mjs [--soma PROGRAM] [--jobs N] [--count N] BOX[=FILE]...");
  process.exit(2);
}

// Faces of the figure's cubes that touch no other cube.
function surfaceOf(cells) {
  const filled = new Set(cells.map((cell) => cell.join(",")));
  let shared = 0;
  for (const [x, y, z] of cells) {
    for (const [dx, dy, dz] of [[1, 0, 0], [0, 1, 0], [0, 0, 1]]) {
      if (filled.has(`${x + dx},${y + dy},${z + dz}`)) shared += 1;
    }
  }
  return 6 * cells.length - 2 * shared;
}

// FNV-1a of the code: an order that looks random and is the same on every run.
function hashOf(text) {
  let hash = 0x811c9dc5;
  for (let i = 0; i < text.length; ++i) hash = Math.imul(hash ^ text.charCodeAt(i), 0x01000193) >>> 0;
  return hash;
}

function censusLines(box, file) {
  if (file !== undefined) return { lines: file === "-" ? process.stdin : createReadStream(file), done: null };
  const run = spawn("nice", ["-n", "10", options.soma, "census", "-j", options.jobs, box], {
    stdio: ["ignore", "pipe", "inherit"],
  });
  const done = new Promise((resolve, reject) =>
    run.on("exit", (status) => (status === 0 ? resolve() : reject(new Error(`soma census ${box}: exit ${status}`)))),
  );
  return { lines: run.stdout, done };
}

// The figures of one box's census with exactly one solution, by their rank.
async function oneSolutionFigures(box, file) {
  const { lines, done } = censusLines(box, file);
  const found = [];
  let rank = 0;
  for await (const line of createInterface({ input: lines, crlfDelay: Infinity })) {
    if (!line.startsWith('{"code"')) continue;
    rank += 1;
    // Most lines have more solutions: only those that may have one are parsed.
    if (!line.includes('"solutions":1,')) continue;
    const figure = JSON.parse(line);
    if (figure.solutions !== 1) continue;
    found.push({ code: figure.code, rank, distinct: figure.distinct, surface: surfaceOf(figure.cells) });
  }
  if (done) await done;
  return { found, figures: rank };
}

function drawVaried(found, share) {
  const groups = new Map();
  for (const figure of found) {
    if (!groups.has(figure.surface)) groups.set(figure.surface, []);
    groups.get(figure.surface).push(figure);
  }
  const ordered = [...groups.keys()].sort((a, b) => a - b).map((surface) =>
    groups.get(surface).sort((a, b) => hashOf(a.code) - hashOf(b.code) || a.rank - b.rank),
  );
  const drawn = [];
  for (let round = 0; drawn.length < share && ordered.some((group) => round < group.length); ++round) {
    for (const group of ordered) if (round < group.length && drawn.length < share) drawn.push(group[round]);
  }
  return drawn;
}

const total = Number.parseInt(options.count, 10);
const entries = [];
const notes = [];
for (const [index, argument] of boxes.entries()) {
  const [box, file] = argument.split(/=(.*)/s);
  const share = Math.floor(total / boxes.length) + (index < total % boxes.length ? 1 : 0);
  const { found, figures } = await oneSolutionFigures(box, file);
  const drawn = drawVaried(found, share);
  const surfaces = drawn.map((figure) => figure.surface);
  const range = drawn.length > 0 ? `, surfaces ${Math.min(...surfaces)} to ${Math.max(...surfaces)}` : "";
  notes.push(`# ${box}: ${drawn.length} of its ${found.length} figures with one solution (of ${figures})${range}`);
  for (const figure of drawn) entries.push(`${figure.code} ${box}-${figure.rank} 1 ${figure.distinct} census-${box}`);
}
// The catalogue's order: by code (bytes), then name.
entries.sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
process.stdout.write(
  [
    "# The census's figures with one solution that the page's Give me a puzzle opens, in the",
    "# catalogue's format (docs/identity.md): code name solutions distinct source; NAME is",
    "# BOX-RANK, the RANK-th figure line of `soma census BOX`.",
    "# Made by scripts/select-puzzles.mjs; do not edit by hand.",
    ...notes,
    ...entries,
  ].join("\n") + "\n",
);
