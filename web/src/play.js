// Play mode: the figure solved by hand. The player chooses a piece in the tray and clicks the
// cubes it covers, in the 3D view or in the layer grid (the Place piece tool's marks: the C++
// checks that a letter's cubes are its piece); a click on a piece in place takes it out whole.
// The pieces put in are the figure's marks, pre-placed pieces as a picture file writes them, so
// the address carries a half-solved figure as it carries any other.
//
// Every word comes from the C++ through the worker (PROTOCOL.md: play, hint, pieces): the ways
// left to finish or why there is none, the congratulations, a piece still being chosen, the
// hint. The page only keeps which piece of the tray is chosen.

import { cubeKey, cubeList, figureOf, plainCube, withChanges, withCubes } from "./state.js";

// A piece put in or taken out leaves the figure the one its name names: only an edit of the
// cubes makes it "your figure".
function withPieces(state, cubes) {
  return withChanges(withCubes(state, cubes), { name: state.name });
}

// The state with every cube of `letter` made plain again.
export function withoutPiece(state, letter) {
  const cubes = {};
  for (const [key, mark] of Object.entries(state.cubes)) cubes[key] = mark === letter ? plainCube : mark;
  return withPieces(state, cubes);
}

// A click on the cube `cell` while `letter` is chosen in the tray; `placed` holds the letters
// the worker last found in place. A cube of the piece being chosen goes back to plain; a cube
// of a piece in place (or of another letter) takes that piece out whole; a plain cube joins
// the chosen piece, which starts again there when it was in place elsewhere.
export function playClick(state, cell, { letter, placed }) {
  const mark = state.cubes[cubeKey(cell)];
  if (mark === undefined) return state;
  if (mark !== plainCube) {
    if (mark === letter && !placed.includes(mark)) return withPieces(state, { ...state.cubes, [cubeKey(cell)]: plainCube });
    return withoutPiece(state, mark);
  }
  if (!letter) return state;
  const start = placed.includes(letter) ? withoutPiece(state, letter) : state;
  return withPieces(start, { ...start.cubes, [cubeKey(cell)]: letter });
}

// The state with the hinted piece put in at `cells` (any cube of its letter elsewhere made
// plain first) or the pieces of `letters` taken back.
export function hinted(state, hint) {
  if (hint.hint === "place") {
    const start = withoutPiece(state, hint.piece);
    const cubes = { ...start.cubes };
    for (const cell of hint.cells) cubes[cubeKey(cell)] = hint.piece;
    return withPieces(start, cubes);
  }
  if (hint.hint === "takeBack") return [...hint.pieces].reduce(withoutPiece, state);
  return state;
}

// The next letter after `from` (in the tray's order, round) that is not in place.
function nextToPlace(letters, placed, from) {
  const start = Math.max(0, letters.indexOf(from));
  for (let step = 1; step <= letters.length; ++step) {
    const letter = letters[(start + step) % letters.length];
    if (!placed.includes(letter)) return letter;
  }
  return null;
}

export function createPlayPanel({ worker, change, current }) {
  const byId = (id) => document.getElementById(id);
  const ui = {
    toggle: byId("play-toggle"),
    box: byId("play-box"),
    tray: byId("piece-tray"),
    hint: byId("play-hint"),
    note: byId("play-note"),
    verdict: byId("verdict"),
    marksNote: byId("marks-note"),
    tools: document.querySelector(".tools"),
    addLayer: byId("add-layer"),
    layerGrid: byId("layer-grid"),
    build: document.querySelector(".build"),
  };
  let letters = [];
  let chosen = null;
  let answer = null; // the worker's last play answer, with the key of its figure
  let asked = null;
  const buttons = new Map();

  function keyOf(state) {
    return JSON.stringify(cubeList(state));
  }

  function placed() {
    return answer && !answer.error ? answer.placed : "";
  }

  function choose(letter) {
    chosen = letter;
    drawTray();
  }

  // One button per piece: its picture, its letter and whether it is in place. Pressed: the
  // piece the next click puts in.
  function makeTray(pieces) {
    letters = pieces.map((piece) => piece.letter);
    chosen ??= letters[0];
    ui.tray.replaceChildren(
      ...pieces.map(({ letter, svg }) => {
        const button = document.createElement("button");
        button.type = "button";
        button.className = "tray-piece";
        const picture = document.createElement("img");
        picture.alt = "";
        picture.src = `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}`;
        const name = document.createElement("span");
        name.className = "tray-letter";
        name.textContent = letter;
        const where = document.createElement("span");
        where.className = "tray-state";
        button.append(picture, name, where);
        button.addEventListener("click", () => choose(letter));
        buttons.set(letter, { button, where });
        return button;
      }),
    );
    drawTray();
  }

  function drawTray() {
    const inPlace = placed();
    const being = new Map((answer && answer.unfinished ? answer.unfinished : []).map((u) => [u.letter, u]));
    for (const [letter, { button, where }] of buttons) {
      const state = inPlace.includes(letter) ? "in place" : being.has(letter) ? "being placed" : "to place";
      where.textContent = state;
      button.setAttribute("aria-label", `Piece ${letter}, ${state}`);
      button.setAttribute("aria-pressed", String(letter === chosen));
      button.classList.toggle("in-place", inPlace.includes(letter));
    }
  }

  // The words of the answer to `state`'s figure; until it comes, those of the one before stay.
  function drawWords(state) {
    if (!answer || answer.key !== keyOf(state)) return;
    ui.verdict.classList.toggle("solved", answer.status === "solved");
    ui.verdict.classList.toggle("stuck", answer.status === "stuck");
    ui.verdict.textContent = answer.words ?? answer.error;
    const notes = (answer.unfinished || []).map((piece) => piece.words);
    ui.marksNote.hidden = notes.length === 0;
    ui.marksNote.textContent = notes.join("; ");
    // Not a fault while solving: how far the piece being chosen has come.
    ui.marksNote.classList.add("placing");
  }

  async function ask(state) {
    const key = keyOf(state);
    if (asked === key) return;
    asked = key;
    const reply = await worker.ask("play", figureOf(state));
    if (!reply) return;
    // A figure the C++ cannot take as one to solve (a link that asks for play mode on a figure
    // short of its cubes): back to editing it, as Solve it yourself would not have started.
    if (reply.error !== undefined && current().play && keyOf(current()) === key) {
      asked = null;
      change(withChanges(current(), { play: false }), false);
      return;
    }
    const before = placed();
    answer = { ...reply, key };
    // A piece just completed hands the tray on to the next one to place.
    if (chosen && !before.includes(chosen) && placed().includes(chosen)) {
      chosen = nextToPlace(letters, placed(), chosen) ?? chosen;
    }
    drawTray();
    if (current().play) drawWords(current());
  }

  ui.toggle.addEventListener("click", () => {
    const state = current();
    ui.note.textContent = "";
    change(withChanges(state, { play: !state.play, solution: null, step: null }), false);
  });

  ui.hint.addEventListener("click", async () => {
    const state = current();
    const hint = await worker.ask("hint", figureOf(state));
    if (!hint || current() !== state) return;
    ui.note.textContent = hint.words ?? hint.error;
    if (hint.error !== undefined) return;
    if (hint.hint === "place") chosen = hint.piece;
    change(hinted(state, hint), true);
  });

  return {
    // The tray's pictures, once the worker has drawn them.
    setPieces(pieces) {
      makeTray(pieces);
    },
    // A click on a cube of the figure while playing.
    click(state, cell) {
      ui.note.textContent = "";
      return playClick(state, cell, { letter: chosen, placed: placed() });
    },
    // Draws the mode for `state`; `verdict` is the worker's verdict of its figure while it is
    // edited (Solve it yourself wants 27 cubes).
    show(state, verdict) {
      const playing = Boolean(state.play);
      ui.toggle.setAttribute("aria-pressed", String(playing));
      ui.toggle.disabled = !playing && !(verdict && verdict.status !== "building");
      ui.box.hidden = !playing;
      // The tray takes the place of the editing tools while the figure is solved, and its
      // cubes stay as they are: no layer is added or dropped.
      ui.tools.hidden = playing;
      ui.addLayer.disabled = playing;
      for (const drop of ui.layerGrid.querySelectorAll(".drop-layer")) drop.disabled = playing;
      ui.build.classList.toggle("playing", playing);
      if (!playing) {
        ui.verdict.classList.remove("solved", "stuck");
        ui.marksNote.classList.remove("placing");
        asked = null;
        return;
      }
      drawWords(state);
      ask(state);
    },
  };
}
