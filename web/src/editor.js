// What a click does to the figure: the tools of the 3D view and of the layer
// grid, as functions from a state to the next state.
//
// Tools: "add" puts a cube against the face clicked in 3D (in the grid it
// turns a cell on or off), "remove" takes the cube clicked away (Shift with
// any tool does too), "place" marks the cube clicked as a cube of the chosen
// piece (clicking it again makes it a plain cube). Whether the marked cubes
// really are that piece is for the C++ to say, in the verdict.

import { cubeKey, plainCube, withCube, withCubes, withoutCube } from "./state.js";

function has(state, cell) {
  return cubeKey(cell) in state.cubes;
}

function marked(state, cell, letter) {
  const current = state.cubes[cubeKey(cell)];
  return withCube(state, cell, current === letter ? plainCube : letter);
}

// A click on a cell of the layer grid.
export function clickCell(state, cell, { tool, letter, remove }) {
  if (remove || tool === "remove") return has(state, cell) ? withoutCube(state, cell) : state;
  if (tool === "place") return marked(state, cell, letter);
  return has(state, cell) ? withoutCube(state, cell) : withCube(state, cell);
}

// A click in the 3D view: `cell` is the cube (or the ground cell) under the
// pointer, `against` the cell beyond the face that was clicked.
export function clickFace(state, { cell, against }, { tool, letter, remove }) {
  const onCube = has(state, cell);
  if (remove || tool === "remove") return onCube ? withoutCube(state, cell) : state;
  if (tool === "place") return onCube ? marked(state, cell, letter) : withCube(state, cell, letter);
  const target = onCube ? against : cell;
  return has(state, target) ? state : withCube(state, target);
}

// Drops one layer of the grid (x = layer): its cubes go and the layers
// above come down by one, so the figure stays in one piece.
export function droppedLayer(state, layer) {
  const moved = {};
  for (const [key, mark] of Object.entries(state.cubes)) {
    const [x, y, z] = key.split(",").map(Number);
    if (x === layer) continue;
    moved[cubeKey([x > layer ? x - 1 : x, y, z])] = mark;
  }
  return withCubes(state, moved);
}
