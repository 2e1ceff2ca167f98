// The page: wires the state, the worker, the 3D view, the layer grid, the
// solutions panel and the address together.
//
// Every change goes through commit(): it makes the new state the present one
// (a step of the undo history when the figure changed), then draws
// everything from that state and asks the worker what it needs: the verdict
// of a changed figure, its picture text for the address, the solution shown.
// The worker answers in the C++'s own words; the page only shows them.

import { addressOf, addressWord, readAddress } from "./address.js";
import { browserStorage, forgetFigure, keepFigure, keepTab, keptFigures, mostKept, restoredTab } from "./keeping.js";
import { clickCell, clickFace, droppedLayer } from "./editor.js";
import { createLayerGrid } from "./layer-grid.js";
import { handFocusOn } from "./focus-handoff.js";
import { followInput } from "./input-hints.js";
import { createIdentityLine } from "./figure-identity.js";
import { drawLibrary } from "./library.js";
import { createPlayPanel } from "./play.js";
import { createPuzzles } from "./puzzles.js";
import { createScene } from "./scene.js";
import { fileBase, solutionFileName, solutionTitle } from "./solution-words.js";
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
  linkProblem: byId("link-problem"),
  figureName: byId("figure-name"),
  keepName: byId("keep-name"),
  keepFigure: byId("keep-figure"),
  myFigures: byId("my-figures"),
  keepNote: byId("keep-note"),
};

// The tab's own work, and My figures that all tabs share.
const tabStorage = browserStorage("sessionStorage");
const sharedStorage = browserStorage("localStorage");

let history = startHistory(emptyState());
let worker;
let scene;
let solutions;
let play;
let palette;
let layerGrid;
let identity;
let puzzles;
// What the worker last said about the present figure, keyed by the figure:
// its verdict, and its picture text (the link's) with whether it has its
// pieces' cubes (a figure file's) or not.
let known = { figureKey: null, verdict: null, picture: null, finished: false, pictureError: null };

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

// Solving by hand asks the worker for the live words of play mode instead of the verdict.
function figureKeyOf(state) {
  return JSON.stringify(cubeList(state)) + (state.play ? "|play" : "");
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
    layerGrid.show(state);
    gridDrawn = { cubes: state.cubes, extraLayers: state.extraLayers };
  }
  const key = figureKeyOf(state);
  if (key !== known.figureKey) {
    // Notes under Share and keep, and about a solution, were about the
    // figure before.
    if (known.figureKey !== null) forgetNotes();
    known = { figureKey: key, verdict: null, picture: null, finished: false, pictureError: null };
    if (!state.play) askVerdict(state, key);
    askPicture(state, key);
  }
  foldLayers(state.solution !== null);
  document.body.classList.toggle("on-solution", state.solution !== null);
  ui.figureName.textContent = state.name ?? "your figure";
  if (document.activeElement !== ui.keepName) ui.keepName.value = state.name ?? "";
  keepTab(tabStorage, history);
  writeAddress(state);
  solutions.show(state, known.verdict);
  play.show(state, known.verdict);
  identity.show(state);
  puzzles.show(state);
}

function forgetNotes() {
  ui.shareNote.textContent = "";
  ui.keepNote.textContent = "";
  solutions.forgetNotes();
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
  play.show(history.present, answer);
}

// The picture text of every figure with a cube, finished or not: a figure
// without its pieces' cubes is written as unfinished, for its link.
async function askPicture(state, key) {
  if (cubeCount(state) === 0) return;
  const answer = await worker.ask("write", { ...figureOf(state), unfinished: true });
  if (!answer || key !== known.figureKey) return;
  known.picture = answer.text ?? null;
  known.pictureError = answer.error ?? null;
  known.finished = answer.finished === true;
  writeAddress(history.present);
}

function addressOfState(state) {
  return known.picture ? addressOf(known.picture, state, { unfinished: !known.finished }) : "";
}

// The address follows the state; an empty figure (or one no picture holds)
// keeps the address empty rather than stale.
function writeAddress(state) {
  const hash = addressOfState(state);
  if (hash !== window.location.hash && !(hash === "" && window.location.hash === "")) {
    window.history.replaceState(null, "", hash || window.location.pathname + window.location.search);
  }
}

// Reads a figure text with the C++ reader; when the text is not a figure,
// shows the reader's message as the command line prints it for a file
// called `source`.
// `name` is the figure's name to show (null: "your figure"); `unfinished`
// lets the reader take a figure of any number of cubes (a link's or a kept
// figure's); `onError(diagnostic)` shows why a text is refused.
async function openText(
  text,
  {
    solution = null,
    list = "distinct",
    source = "text",
    name = null,
    unfinished = false,
    play = false,
    onError = showReadError,
  } = {},
) {
  const answer = await worker.ask("read", { text, name: source, unfinished });
  if (!answer) return false;
  if (answer.error !== undefined) {
    onError(answer.diagnostic ?? answer.error);
    return false;
  }
  // A figure opened: what was said about another one goes, and so does
  // what was said about this one before it was opened again (a link's
  // solution beyond the list named it by the link's name).
  ui.readError.hidden = true;
  ui.linkProblem.hidden = true;
  forgetNotes();
  const state = withChanges(stateOfFigure(answer.cells, answer.marks), { list, solution, name, play });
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
  bindMyFigures();
  window.addEventListener("hashchange", followAddress);
  bindFocusHandoff();
  followInput(document.body);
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
    await openText(await file.text(), { source: file.name, name: file.name.replace(/\.txt$/i, "") });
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
    if (cubeCount(history.present) === 0) {
      ui.shareNote.textContent = "An empty figure has no link: put a cube in first.";
      return;
    }
    const picture = await pictureNow();
    if (!picture.text) {
      ui.shareNote.textContent = picture.error ?? "This figure has no link.";
      return;
    }
    const hash = addressOf(picture.text, history.present, { unfinished: !picture.finished });
    const link = new URL(hash, window.location.href).href;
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
    const answer = known.picture && known.finished
      ? { text: known.picture }
      : await worker.ask("write", figureOf(history.present), "download");
    if (!answer) return;
    if (answer.error !== undefined) {
      ui.shareNote.textContent = answer.error;
      return;
    }
    download(`${fileBase(history.present.name)}.txt`, new Blob([answer.text], { type: "text/plain" }));
  });
  ui.downloadSvg.addEventListener("click", async () => {
    const state = history.present;
    if (state.solution === null) {
      ui.shareNote.textContent = "Show a solution first.";
      return;
    }
    const numbers = solutions.numbers();
    if (numbers.number === null) {
      ui.shareNote.textContent = "The solution is still being found.";
      return;
    }
    const answer = await worker.ask("svg", {
      ...figureOf(state),
      which: state.list,
      index: state.solution - 1,
      title: solutionTitle(numbers, state.name),
    });
    if (!answer) return;
    if (answer.error !== undefined) {
      ui.shareNote.textContent = answer.error;
      return;
    }
    download(solutionFileName(numbers, fileBase(state.name), "svg"), new Blob([answer.svg], { type: "image/svg+xml" }));
  });
  ui.downloadPng.addEventListener("click", async () => {
    const state = history.present;
    const numbers = solutions.numbers();
    const name = numbers && numbers.number !== null
      ? solutionFileName(numbers, fileBase(state.name), "png")
      : `${fileBase(state.name)}.png`;
    download(name, await scene.png());
  });
}

// Where the focus goes when the control that has it disables itself.
function bindFocusHandoff() {
  const [show, back, previous, next, play, pause, step, stepBack] = [
    "show-solution", "show-figure", "previous-solution", "next-solution",
    "steps-play", "steps-pause", "steps-step", "steps-back",
  ].map(byId);
  handFocusOn([
    [show, [next, back]],
    // On a narrow screen the figure's view is far above Show solutions: back
    // to the figure is back to its view, which the page scrolls to.
    [back, () => (narrowScreen() ? [ui.canvas, show, ui.newFigure] : [show, ui.newFigure])],
    [previous, [show, back]],
    [next, [show, back]],
    // The step buttons all go when the solution does (undo, or a link
    // opened from the address): then to Show solutions, or to the view of
    // the figure while a new figure's verdict is still to come.
    [play, [pause, step, show, ui.canvas]],
    [pause, [play, stepBack, show, ui.canvas]],
    [step, [stepBack, play, show, ui.canvas]],
    [stepBack, [step, play, show, ui.canvas]],
    [ui.undo, [ui.redo, ui.newFigure]],
    [ui.redo, [ui.undo, ui.newFigure]],
  ]);
}

// The picture text of the present figure, as its link holds it.
async function pictureNow() {
  const key = figureKeyOf(history.present);
  if (key === known.figureKey && (known.picture || known.pictureError)) {
    return { text: known.picture, error: known.pictureError, finished: known.finished };
  }
  const answer = await worker.ask("write", { ...figureOf(history.present), unfinished: true });
  if (!answer) return { text: null, error: null, finished: false };
  return { text: answer.text ?? null, error: answer.error ?? null, finished: answer.finished === true };
}

function bindMyFigures() {
  drawMyFigures();
  ui.keepFigure.addEventListener("click", keepPresent);
  // Another tab kept or forgot one.
  window.addEventListener("storage", (event) => {
    if (event.key === null || event.key === "soma-my-figures") drawMyFigures();
  });
}

async function keepPresent() {
  const name = ui.keepName.value.trim();
  if (!name) {
    ui.keepNote.textContent = "Give the figure a name to keep it by.";
    ui.keepName.focus();
    return;
  }
  if (cubeCount(history.present) === 0) {
    ui.keepNote.textContent = "An empty figure has nothing to keep: put a cube in first.";
    return;
  }
  const picture = await pictureNow();
  if (!picture.text) {
    ui.keepNote.textContent = picture.error ?? "This figure cannot be kept.";
    return;
  }
  // A name kept before is kept again with this figure: say so when that
  // figure was another one, which is then gone.
  const replacing = keptFigures(sharedStorage).some((entry) => entry.name === name && entry.text !== picture.text);
  const kept = keepFigure(sharedStorage, { name, text: picture.text, unfinished: !picture.finished });
  if (!kept) {
    ui.keepNote.textContent = `My figures holds ${mostKept} figures at most (or the browser keeps none): forget one first.`;
    return;
  }
  commit(withChanges(history.present, { name }), false);
  drawMyFigures();
  ui.keepNote.textContent = replacing ? `Kept as ${name}, in place of the other figure of that name.` : `Kept as ${name}.`;
}

function drawMyFigures() {
  const kept = keptFigures(sharedStorage);
  ui.myFigures.replaceChildren(
    ...kept.map((entry) => {
      const item = document.createElement("li");
      const open = document.createElement("button");
      open.type = "button";
      open.className = "kept-open";
      open.textContent = entry.unfinished ? `${entry.name} (unfinished)` : entry.name;
      open.setAttribute("aria-label", `Open ${entry.name}`);
      open.addEventListener("click", () =>
        openText(entry.text, {
          source: entry.name,
          name: entry.name,
          unfinished: entry.unfinished,
          onError: (words) => {
            ui.keepNote.textContent = words;
          },
        }),
      );
      const forget = document.createElement("button");
      forget.type = "button";
      forget.textContent = "Forget";
      forget.setAttribute("aria-label", `Forget ${entry.name}`);
      forget.addEventListener("click", () => {
        forgetFigure(sharedStorage, entry.name);
        drawMyFigures();
        ui.keepNote.textContent = `${entry.name} forgotten.`;
        ui.keepName.focus();
      });
      item.append(open, forget);
      return item;
    }),
  );
  ui.myFigures.hidden = kept.length === 0;
}

function narrowScreen() {
  return window.matchMedia("(max-width: 60rem)").matches;
}

// On a narrow screen the solution's controls are below the view: Show
// solutions brings the view to the top of the screen, with them under it,
// and Back to the figure brings it back with the figure's tools above it.
function bringViewIntoView() {
  if (!narrowScreen()) return;
  // Rounded down: the scroll offset is whole pixels, and scrolling to a
  // fraction past the view's top would cut off its first row.
  window.scrollTo({ top: Math.floor(window.scrollY + ui.canvas.getBoundingClientRect().top) });
}

function bringToolsIntoView() {
  if (!narrowScreen()) return;
  // After the focus has moved to the view: the whole view in sight, and as
  // much of the figure's heading and tools above it as the screen holds.
  requestAnimationFrame(() => {
    const heading = window.scrollY + byId("build-title").getBoundingClientRect().top;
    const viewBottom = window.scrollY + ui.canvas.getBoundingClientRect().bottom;
    // Rounded up: the scroll offset is whole pixels, and the view's last
    // row must not be cut off below the screen.
    window.scrollTo({ top: Math.ceil(Math.max(heading, viewBottom - window.innerHeight)) });
  });
}

// On a narrow screen the library is below the figure: bring the figure
// into view once it is opened.
function bringFigureIntoView() {
  const heading = byId("build-title");
  if (heading.getBoundingClientRect().top < 0) heading.scrollIntoView({ block: "start" });
}

// The link's problem, shown where its figure would be, with the reader's
// own line when there is one.
function linkProblem(words, diagnostic = null) {
  const line = document.createElement("code");
  line.textContent = diagnostic ?? "";
  const library = document.createElement("a");
  library.href = "#open-title";
  library.className = "library-link";
  library.textContent = "Choose a figure in the library";
  ui.linkProblem.replaceChildren(
    `${words}${diagnostic ? " " : ""}`,
    ...(diagnostic ? [line] : []),
    "Build a figure here, or: ",
    library,
  );
  ui.linkProblem.hidden = false;
}

// Opens the figure of the address, when it holds one. The same figure as
// the tab's own (a reload, or only the solution edited) keeps the tab's
// history and takes the address's solution; another figure is opened as
// an edit, so that undo goes back to the tab's work.
async function followAddress() {
  let address;
  try {
    address = readAddress(window.location.hash);
  } catch {
    linkProblem("This link's address does not decode (a % not followed by two hex digits):");
    return false;
  }
  const word = addressWord(window.location.hash);
  const pasted = word !== null && !document.getElementById(word) ? word : null;
  if (address.figure === null && pasted === null) {
    // A jump to a part of the page, or a hash edited away: the address
    // goes on holding the figure.
    writeAddress(history.present);
    return false;
  }
  const text = address.figure ?? pasted;
  const answer = await worker.ask("read", { text, name: "link", unfinished: address.unfinished });
  if (!answer) return false;
  if (answer.error !== undefined) {
    linkProblem("This link's figure could not be read:", answer.diagnostic ?? answer.error);
    return false;
  }
  ui.linkProblem.hidden = true;
  ui.readError.hidden = true;
  const opened = stateOfFigure(answer.cells, answer.marks);
  const choice = { solution: address.solution, list: address.list, step: null, play: address.play };
  if (shapeKey(opened) === shapeKey(history.present)) {
    const name = address.name ?? history.present.name;
    commit(withChanges(history.present, { ...choice, name }), false);
  } else {
    commit(withChanges(opened, { ...choice, name: address.name }));
  }
  return true;
}

// A figure's cubes and marks wherever its box lies.
function shapeKey(state) {
  const cubes = cubeList(state);
  const bounds = boundsOfCells(cubes);
  if (!bounds) return "[]";
  return JSON.stringify(cubes.map(([x, y, z, mark]) => [x - bounds.min[0], y - bounds.min[1], z - bounds.min[2], mark]));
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
      onPick: (pick) =>
        commit(
          history.present.play
            ? play.click(history.present, pick.cell)
            : clickFace(history.present, pick, toolOptions(pick.event)),
        ),
      onPoint: (letter) => {
        ui.pointed.textContent = letter ? `Piece ${letter}` : "";
      },
      // Solving by hand, a click marks or takes out the cube under the pointer, as Place does.
      hoverTool: (event) => (history.present.play ? "place" : event.shiftKey ? "remove" : tool()),
    });
    layerGrid = createLayerGrid(ui.layerGrid, {
      onCell: (cell, event) =>
        commit(
          history.present.play
            ? play.click(history.present, cell)
            : clickCell(history.present, cell, toolOptions(event)),
        ),
      onDrop: (layer) => commit(dropLayer(history.present, layer)),
      palette,
    });
    solutions = createSolutionsPanel({
      worker,
      scene,
      letters,
      palette,
      drawFigure,
      change: (next) => commit(next, false),
      current: () => history.present,
      onShown: bringViewIntoView,
      onBack: bringToolsIntoView,
    });
    play = createPlayPanel({ worker, change: commit, current: () => history.present });
    worker.ask("pieces").then((answer) => play.setPieces(answer.pieces));
    identity = createIdentityLine({
      worker,
      known: byId("known-figure"),
      code: byId("figure-code"),
      copy: byId("copy-code"),
      note: ui.shareNote,
    });
    puzzles = createPuzzles({
      worker,
      current: () => history.present,
      change: commit,
      open: async (text, options) => {
        if (await openText(text, options)) bringFigureIntoView();
      },
      makeButton: byId("make-puzzle"),
      giveButton: byId("give-puzzle"),
      note: byId("puzzle-note"),
    });
    bindControls();
    history = restoredTab(tabStorage) ?? history;
    if (!(await followAddress())) refresh();
    drawLibrary(ui.library, await worker.ask("library"), async (entry) => {
      if (await openText(entry.text, { source: entry.name, name: entry.name })) bringFigureIntoView();
    });
  } catch (error) {
    problem(`The solver could not start: ${error.message}`);
  }
}

start();
