// The layer grid: the figure drawn layer by layer, the way a picture file
// draws it, with one button per cell to click.
//
// Layers are listed from the bottom up (layer 1 first), rows from the back,
// cells from the left, and the figure can grow in any direction from the
// margin around it. Each cell's label says where it is in the grid
// ("Layer 1, row 2, cell 3"), counted from the grid's first layer, row and
// cell, and its pressed state whether it holds a cube.

import { boundsOfCells, cubeKey, cubeList, paintOf, plainCube } from "./state.js";

// A new figure's grid: 3 x 3 cells to build on and a margin around them.
const startRows = [-1, 3];
const startCells = [-1, 3];

// The cells shown: the start grid, the figure's box with one more row and
// cell on every side, and the empty layers asked for on top. The start grid
// stays, so that the first cubes of a new figure do not move the grid
// under the pointer.
export function gridExtent(state) {
  const bounds = boundsOfCells(cubeList(state)) || { min: [0, 0, 0], max: [0, 0, 0] };
  const span = ([first, last], min, max) => range(Math.min(first, min - 1), Math.max(last, max + 1));
  return {
    layers: range(Math.min(0, bounds.min[0]), Math.max(0, bounds.max[0]) + state.extraLayers),
    rows: span(startRows, bounds.min[1], bounds.max[1]),
    cells: span(startCells, bounds.min[2], bounds.max[2]),
  };
}

function range(first, last) {
  const values = [];
  for (let value = first; value <= last; ++value) values.push(value);
  return values;
}

// Draws the grid of `state` into `container`; onCell(cell, event) on a click,
// onDrop(layer) when a layer's drop button is pressed. A cube's cell is
// filled with the top shade of its paint in `palette` and shows its letter
// too, so the grid reads without colour.
export function drawLayerGrid(container, state, { onCell, onDrop, palette }) {
  const { layers, rows, cells } = gridExtent(state);
  const focused = document.activeElement && container.contains(document.activeElement)
    ? document.activeElement.getAttribute("aria-label")
    : null;
  const blocks = layers.map((layer, layerIndex) => {
    const block = document.createElement("div");
    block.className = "layer";
    block.setAttribute("role", "group");
    const name = `Layer ${layerIndex + 1}`;
    block.setAttribute("aria-label", name);
    const heading = document.createElement("div");
    heading.className = "layer-heading";
    const title = document.createElement("span");
    title.textContent = name;
    const drop = document.createElement("button");
    drop.type = "button";
    drop.className = "drop-layer";
    drop.textContent = "Drop";
    drop.setAttribute("aria-label", `Drop layer ${layerIndex + 1}`);
    drop.addEventListener("click", () => onDrop(layer));
    heading.append(title, drop);
    const table = document.createElement("div");
    table.className = "cells";
    table.style.gridTemplateColumns = `repeat(${cells.length}, var(--cell))`;
    rows.forEach((row, rowIndex) => {
      cells.forEach((cellZ, cellIndex) => {
        const cell = [layer, row, cellZ];
        const mark = state.cubes[cubeKey(cell)];
        const button = document.createElement("button");
        button.type = "button";
        button.className = mark ? "cell cube" : "cell";
        if (mark) button.style.background = palette[paintOf(mark)].top;
        button.textContent = mark ? (mark === plainCube ? "■" : mark) : "·";
        const where = `${name}, row ${rowIndex + 1}, cell ${cellIndex + 1}`;
        button.setAttribute("aria-label", where);
        button.setAttribute("aria-pressed", mark ? "true" : "false");
        if (mark && mark !== plainCube) button.title = `${where}: piece ${mark}`;
        button.addEventListener("click", (event) => onCell(cell, event));
        table.append(button);
      });
    });
    block.append(heading, table);
    return block;
  });
  container.replaceChildren(...blocks);
  if (focused) {
    const again = container.querySelector(`[aria-label="${CSS.escape(focused)}"]`);
    if (again) again.focus();
  }
}
