// What the page keeps in the browser's storage.
//
// - The tab's work, in sessionStorage: the figure being built with its undo
//   history, so that a reload gives each tab back its own figure and undo,
//   and another tab's work never replaces it.
// - "My figures", in localStorage: a short list of figures kept by name,
//   which every tab shares and which outlives the browser. A kept figure is
//   its picture text (written by the C++), opened again through the C++
//   reader like any text, so a damaged store can only be refused.
//
// Storage may be missing, full or refused (a private window): then nothing
// is kept and the page goes on.

import { emptyState, withChanges } from "./state.js";

const tabKey = "soma-tab";
const listKey = "soma-my-figures";
// The undo steps kept over a reload: enough to go back over a session's
// edits, small enough to write on every edit.
const mostUndo = 100;
export const mostKept = 20;

const cubeKeyPattern = /^-?\d+,-?\d+,-?\d+$/;

// window.sessionStorage or window.localStorage, or null where the browser
// refuses it (reading the property itself may throw).
export function browserStorage(name) {
  try {
    return window[name] ?? null;
  } catch {
    return null;
  }
}

function savedState(state) {
  return { cubes: state.cubes, name: state.name };
}

function stateOfSaved(saved) {
  if (!saved || typeof saved.cubes !== "object" || saved.cubes === null) return null;
  const cubes = {};
  for (const [key, mark] of Object.entries(saved.cubes)) {
    if (cubeKeyPattern.test(key) && typeof mark === "string" && mark.length === 1) cubes[key] = mark;
  }
  const name = typeof saved.name === "string" && saved.name ? saved.name : null;
  return withChanges(emptyState(), { cubes: Object.freeze(cubes), name });
}

function stored(storage, key) {
  if (!storage) return null;
  try {
    return JSON.parse(storage.getItem(key) || "null");
  } catch {
    return null;
  }
}

function store(storage, key, value) {
  if (!storage) return false;
  try {
    storage.setItem(key, JSON.stringify(value));
    return true;
  } catch {
    return false;
  }
}

// Keeps the tab's history: its states' figures and names, and the list
// (distinct or all) of the present one.
export function keepTab(storage, history) {
  store(storage, tabKey, {
    past: history.past.slice(-mostUndo).map(savedState),
    present: { ...savedState(history.present), list: history.present.list },
    future: history.future.slice(0, mostUndo).map(savedState),
  });
}

// The tab's history as keepTab left it, or null.
export function restoredTab(storage) {
  const saved = stored(storage, tabKey);
  const present = saved && stateOfSaved(saved.present);
  if (!present) return null;
  const states = (list) => (Array.isArray(list) ? list.map(stateOfSaved).filter(Boolean) : []);
  return Object.freeze({
    past: states(saved.past),
    present: withChanges(present, { list: saved.present.list === "all" ? "all" : "distinct" }),
    future: states(saved.future),
  });
}

// My figures: [{name, text, unfinished}], in the order they were kept.
export function keptFigures(storage) {
  const saved = stored(storage, listKey);
  if (!Array.isArray(saved)) return [];
  return saved
    .filter((entry) => entry && typeof entry.name === "string" && entry.name && typeof entry.text === "string")
    .map(({ name, text, unfinished }) => ({ name, text, unfinished: unfinished === true }))
    .slice(0, mostKept);
}

// Keeps `entry` under its name (replacing a figure of that name); false,
// with nothing kept, when the list is full or the storage refuses.
export function keepFigure(storage, entry) {
  const list = keptFigures(storage);
  const others = list.filter((kept) => kept.name !== entry.name);
  if (others.length === list.length && list.length >= mostKept) return false;
  return store(storage, listKey, [...others, entry]);
}

export function forgetFigure(storage, name) {
  store(storage, listKey, keptFigures(storage).filter((kept) => kept.name !== name));
}
