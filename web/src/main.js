// The page: wires the state, the worker, the 3D view, the layer grid, the
// solutions panel and the address together.
//
// Every change goes through commit(): it makes the new state the present one
// (a step of the undo history when the figure changed), then draws
// everything from that state and asks the worker what it needs: the verdict
// of a changed figure, its picture text for the address, the solution shown.
// The worker answers in the C++'s own words; the page only shows them.

import { addressOf, readAddress } from "./address.js";
import { clickCell, clickFace, droppedLayer } from "./editor.js";
import { drawLayerGrid } from "./layer-grid.js";
import { drawLibrary } from "./library.js";
import { createScene } from "./scene.js";
import { createSolutionsPanel } from "./solutions.js";
import {
  boundsOfCells,
  cubeCount,
  cubeList,
  emptyState,
  figureOf,
  pushed,
  redone,
  replaced,
  startHistory,
  stateOfFigure,
  undone,
  withChanges,
} from "./state.js";
import { connectWorker } from "./worker-client.js";
import { startWorker } from "./worker-start.js";

const storageKey = "soma-figure";
// A paste longer than this is not put in the text box, where megabytes
// would stall the page, but read at once: the C++ reader takes it or says
// why not (its own limit on a file's size included).
const longestPaste = 64 * 1024;
const countingDelay = 150;

const byId = (id) => document.getElementById(id);
const ui = {
  problem: byId("problem"),
  library: byId("library"),
  figureText: byId("figure-text"),
  openText: byId("open-text"),
  openFile: byId("open-file"),
  readError: byId("read-error"),
  newFigure: byId("new-figure"),
  undo: byId("undo"),
  redo: byId("redo"),
  pieceLetter: byId("piece-letter"),
  verdict: byId("verdict"),
  marksNote: byId("marks-note"),
  canvas: byId("scene"),
  pointed: byId("pointed"),
  layerGrid: byId("layer-grid"),
  layers: document.querySelector(".layers"),
  addLayer: byId("add-layer"),
  copyLink: byId("copy-link"),
  downloadFigure: byId("download-figure"),
  downloadSvg: byId("download-svg"),
  downloadPng: byId("download-png"),
  shareNote: byId("share-note"),
};

let history = startHistory(emptyState());
let worker;
let scene;
let solutions;
let palette;
// What the worker last said about the present figure, keyed by the figure.
let known = { figureKey: null, verdict: null, picture: null };

function problem(text) {
  ui.problem.textContent = text;
  ui.problem.hidden = false;
}

function tool() {
  return document.querySelector('input[name="tool"]:checked').value;
}

function toolOptions(event) {
  return { tool: tool(), letter: ui.pieceLetter.value, remove: Boolean(event && event.shiftKey) };
}

function figureKeyOf(state) {
  return JSON.stringify(cubeList(state));
}

// Makes `next` the present state; `record` says whether undo comes back to
// the state before it.
function commit(next, record = true) {
  history = record ? pushed(history, next) : replaced(history, next);
  refresh();
}

// The grid drawn last, by what it was drawn from: browsing solutions
// changes neither, and rebuilding the grid's buttons is most of the work of
// a click.
let gridDrawn = { cubes: null, extraLayers: null };

function refresh() {
  const state = history.present;
  ui.undo.disabled = history.past.length === 0;
  ui.redo.disabled = history.future.length === 0;
  if (gridDrawn.cubes !== state.cubes || gridDrawn.extraLayers !== state.extraLayers) {
    drawLayerGrid(ui.layerGrid, state, {
      onCell: (cell, event) => commit(clickCell(history.present, cell, toolOptions(event))),
      onDrop: (layer) => commit(dropLayer(history.present, layer)),
      palette,
    });
    gridDrawn = { cubes: state.cubes, extraLayers: state.extraLayers };
  }
  const key = figureKeyOf(state);
  if (key !== known.figureKey) {
    known = { figureKey: key, verdict: null, picture: null };
    askVerdict(state, key);
    askPicture(state, key);
  }
  foldLayers(state.solution !== null);
  keep(state);
  writeAddress(state);
  solutions.show(state, known.verdict);
}

// The layer grid edits the figure, not a solution: it folds away while a
// solution is shown (on a phone the solution's controls then come right
// under the view) and opens again, as it was, with the figure.
let layersOpenBefore = null;
function foldLayers(onSolution) {
  if (onSolution && layersOpenBefore === null) {
    layersOpenBefore = ui.layers.open;
    ui.layers.open = false;
  } else if (!onSolution && layersOpenBefore !== null) {
    ui.layers.open = layersOpenBefore;
    layersOpenBefore = null;
  }
}

function dropLayer(state, layer) {
  const bounds = boundsOfCells(cubeList(state));
  if (!bounds || layer > bounds.max[0]) {
    return withChanges(state, { extraLayers: Math.max(0, state.extraLayers - 1) });
  }
  return droppedLayer(state, layer);
}

function drawFigure(state) {
  scene.showFigure(cubeList(state));
}

async function askVerdict(state, key) {
  const counting = setTimeout(() => {
    if (known.figureKey === key && !known.verdict) ui.verdict.textContent = "Counting…";
  }, countingDelay);
  const answer = await worker.ask("verdict", figureOf(state));
  clearTimeout(counting);
  if (answer) showVerdict(answer, key);
}

function showVerdict(answer, key) {
  if (key !== known.figureKey) return;
  known.verdict = answer;
  ui.verdict.textContent = answer.verdict ?? answer.error;
  // While a figure is short of its pieces' cubes the verdict is the count, so
  // pieces placed by hand get their shape check beside it.
  const placing = answer.status === "building" && answer.marksProblem;
  ui.marksNote.hidden = !placing;
  ui.marksNote.textContent = placing ? answer.marksProblem : "";
  solutions.show(history.present, answer);
}

async function askPicture(state, key) {
  if (cubeCount(state) === 0) return;
  const answer = await worker.ask("write", figureOf(state));
  if (!answer || key !== known.figureKey) return;
  known.picture = answer.text || null;
  writeAddress(history.present);
}

// The address follows the state; a figure the picture format cannot hold
// yet (not as many cubes as the pieces) keeps the address empty rather than stale.
function writeAddress(state) {
  const hash = known.picture ? addressOf(known.picture, state) : "";
  if (hash !== window.location.hash && !(hash === "" && window.location.hash === "")) {
    window.history.replaceState(null, "", hash || window.location.pathname + window.location.search);
  }
}

function keep(state) {
  try {
    window.localStorage.setItem(storageKey, JSON.stringify({ cubes: state.cubes, list: state.list }));
  } catch {
    // Storage may be full or refused (a private window): the figure simply
    // does not survive a reload.
  }
}

function restored() {
  try {
    const saved = JSON.parse(window.localStorage.getItem(storageKey) || "null");
    if (!saved || typeof saved.cubes !== "object" || saved.cubes === null) return null;
    const cubes = {};
    for (const [key, mark] of Object.entries(saved.cubes)) {
      if (/^-?\d+,-?\d+,-?\d+$/.test(key) && typeof mark === "string" && mark.length === 1) {
        cubes[key] = mark;
      }
    }
    return withChanges(emptyState(), {
      cubes: Object.freeze(cubes),
      list: saved.list === "all" ? "all" : "distinct",
    });
  } catch {
    return null;
  }
}

// Reads a figure text with the C++ reader; when the text is not a figure,
// shows the reader's message as the command line prints it for a file
// called `source`.
async function openText(text, { solution = null, list = "distinct", source = "text" } = {}) {
  ui.readError.hidden = true;
  const answer = await worker.ask("read", { text, name: source });
  if (!answer) return false;
  if (answer.error !== undefined) {
    showReadError(answer.diagnostic ?? answer.error);
    return false;
  }
  const state = withChanges(stateOfFigure(answer.cells, answer.marks), { list, solution });
  commit(state);
  return true;
}

function showReadError(text) {
  ui.readError.textContent = text;
  ui.readError.hidden = false;
}

function download(name, blob) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 1000);
}

function bindControls() {
  ui.newFigure.addEventListener("click", () => commit(emptyState()));
  ui.undo.addEventListener("click", () => {
    history = undone(history);
    refresh();
  });
  ui.redo.addEventListener("click", () => {
    history = redone(history);
    refresh();
  });
  ui.addLayer.addEventListener("click", () =>
    commit(withChanges(history.present, { extraLayers: history.present.extraLayers + 1 }), false),
  );
  ui.openText.addEventListener("click", () => openText(ui.figureText.value));
  ui.figureText.addEventListener("paste", (event) => {
    const pasted = event.clipboardData ? event.clipboardData.getData("text") : "";
    if (pasted.length > longestPaste) {
      event.preventDefault();
      openText(pasted, { source: "pasted text" });
    }
  });
  ui.openFile.addEventListener("change", async () => {
    const file = ui.openFile.files[0];
    if (!file) return;
    await openText(await file.text(), { source: file.name });
    ui.openFile.value = "";
  });
  document.addEventListener("keydown", (event) => {
    const key = event.key.toLowerCase();
    if (!(event.ctrlKey || event.metaKey) || key !== "z") return;
    if (event.target.closest("textarea, input[type=text]")) return;
    event.preventDefault();
    history = event.shiftKey ? redone(history) : undone(history);
    refresh();
  });
  ui.copyLink.addEventListener("click", async () => {
    const link = window.location.href;
    try {
      await navigator.clipboard.writeText(link);
      ui.shareNote.textContent = "Link copied.";
    } catch {
      ui.shareNote.textContent = `Copy this link: ${link}`;
    }
  });
  ui.downloadFigure.addEventListener("click", async () => {
    // The picture text is at hand once the worker wrote it; otherwise the
    // worker writes it now, or says why no file can hold the figure.
    const answer = known.picture
      ? { text: known.picture }
      : await worker.ask("write", figureOf(history.present), "download");
    if (!answer) return;
    if (answer.error !== undefined) {
      ui.shareNote.textContent = answer.error;
      return;
    }
    download("figure.txt", new Blob([answer.text], { type: "text/plain" }));
  });
  ui.downloadSvg.addEventListener("click", async () => {
    const state = history.present;
    if (state.solution === null) {
      ui.shareNote.textContent = "Show a solution first.";
      return;
    }
    const answer = await worker.ask("svg", { ...figureOf(state), which: state.list, index: state.solution - 1 });
    if (!answer) return;
    if (answer.error !== undefined) {
      ui.shareNote.textContent = answer.error;
      return;
    }
    download(`solution-${state.solution}.svg`, new Blob([answer.svg], { type: "image/svg+xml" }));
  });
  ui.downloadPng.addEventListener("click", async () => {
    download(history.present.solution ? `solution-${history.present.solution}.png` : "figure.png", await scene.png());
  });
}

// On a narrow screen the library is below the figure: bring the figure
// into view once it is opened.
function bringFigureIntoView() {
  const heading = byId("build-title");
  if (heading.getBoundingClientRect().top < 0) heading.scrollIntoView({ block: "start" });
}

async function openAddress() {
  let address;
  try {
    address = readAddress(window.location.hash);
  } catch {
    problem("The link's #figure= is not a well-formed address: the figure library is below.");
    return false;
  }
  if (address.figure === null) return false;
  const opened = await openText(address.figure, {
    solution: address.solution,
    list: address.list,
    source: "link",
  });
  if (!opened) problem("The link's figure could not be read (see below): the figure library is below.");
  return opened;
}

// The C++ palette's three shades of each paint, by name.
function paletteOf(paints) {
  const palette = {};
  for (const [paint, [top, left, right]] of Object.entries(paints)) palette[paint] = { top, left, right };
  return palette;
}

async function start() {
  try {
    worker = connectWorker(startWorker());
    const colours = await worker.ask("palette");
    palette = paletteOf(colours.paints);
    const letters = [...colours.letters];
    for (const letter of letters) ui.pieceLetter.append(new Option(letter, letter));
    scene = createScene(ui.canvas, {
      palette,
      onPick: (pick) => commit(clickFace(history.present, pick, toolOptions(pick.event))),
      onPoint: (letter) => {
        ui.pointed.textContent = letter ? `Piece ${letter}` : "";
      },
      hoverTool: (event) => (event.shiftKey ? "remove" : tool()),
    });
    solutions = createSolutionsPanel({
      worker,
      scene,
      letters,
      palette,
      drawFigure,
      change: (next) => commit(next, false),
      current: () => history.present,
    });
    bindControls();
    const saved = restored();
    if (!(await openAddress()) && saved) commit(saved, false);
    else refresh();
    drawLibrary(ui.library, await worker.ask("library"), async (entry) => {
      if (await openText(entry.text, { source: entry.name })) bringFigureIntoView();
    });
  } catch (error) {
    problem(`The solver could not start: ${error.message}`);
  }
}

start();
