// The layer grid: the figure drawn layer by layer, the way a picture file
// draws it, with one toggle per cell.
//
// Layers are listed from the bottom up (layer 1 first), rows from the back,
// cells from the left, and the figure can grow in any direction from the
// margin row and cell kept around it. Each cell's label says where it is in
// the grid ("Layer 1, row 2, cell 3"), counted from the grid's first layer,
// row and cell, and its pressed state whether it holds a cube.
//
// The grid never moves under the pointer: while a mouse is over it, or
// shortly after a finger or pen touched it, it keeps every cell where it is
// and grows only where growing moves no cell (new cells to the right, and
// new rows below the only layer); it fits the figure again, with its margin,
// once the pointer has left. So clicking one spot again and again toggles
// one cell.
//
// It is one keyboard stop, as the ARIA grid pattern has it: Tab enters on
// the cell used last, the arrow keys move (down from a layer's last row to
// the next layer's first), Home and End go to a row's ends, Page Up and Page
// Down to the same cell one layer down or up, Space or Enter toggles, and
// Tab leaves.

import { boundsOfCells, cubeKey, cubeList, paintOf, plainCube } from "./state.js";

// A new figure's grid: 3 x 3 cells to build on and a margin around them.
const startRows = [-1, 3];
const startCells = [-1, 3];
// How long after a touch the grid waits before fitting the figure again:
// taps come in quick series on one spot.
const touchQuiet = 1500;

// The cells the figure needs shown: the start grid, the figure's box with
// one more row and cell on every side, and the empty layers asked for on
// top; each axis as [first, last].
export function gridExtent(state) {
  const bounds = boundsOfCells(cubeList(state)) || { min: [0, 0, 0], max: [0, 0, 0] };
  const span = ([first, last], min, max) => [Math.min(first, min - 1), Math.max(last, max + 1)];
  return {
    layers: [Math.min(0, bounds.min[0]), Math.max(0, bounds.max[0]) + state.extraLayers],
    rows: span(startRows, bounds.min[1], bounds.max[1]),
    cells: span(startCells, bounds.min[2], bounds.max[2]),
  };
}

const axes = ["layers", "rows", "cells"];

function union(a, b) {
  return Object.fromEntries(axes.map((axis) => [axis, [Math.min(a[axis][0], b[axis][0]), Math.max(a[axis][1], b[axis][1])]]));
}

function sameExtent(a, b) {
  return axes.every((axis) => a[axis][0] === b[axis][0] && a[axis][1] === b[axis][1]);
}

// Whether `next` draws every cell of `shown` where `shown` draws it: the
// same first layer, row and cell, and more rows only when one layer shows
// (a row more in layer 1 pushes layer 2 down).
export function keepsCellsInPlace(shown, next) {
  if (!axes.every((axis) => next[axis][0] === shown[axis][0] && next[axis][1] >= shown[axis][1])) return false;
  const layers = shown.layers[1] - shown.layers[0] + 1;
  return next.rows[1] === shown.rows[1] || layers === 1;
}

function holdsAll(extent, state) {
  return cubeList(state).every(([x, y, z]) =>
    [x, y, z].every((value, axis) => value >= extent[axes[axis]][0] && value <= extent[axes[axis]][1]),
  );
}

function range([first, last]) {
  const values = [];
  for (let value = first; value <= last; ++value) values.push(value);
  return values;
}

const sameCell = (a, b) => a !== null && b !== null && a.every((value, axis) => value === b[axis]);

// The grid in `container`; onCell(cell, event) when a cell is toggled,
// onDrop(layer) when a layer's Drop button is pressed. A cube's cell is
// filled with the top shade of its paint in `palette` and shows its letter
// too, so the grid reads without colour.
export function createLayerGrid(container, { onCell, onDrop, palette }) {
  let state = null;
  let shown = null;
  let held = false; // a pointer is over the grid, or touched it a moment ago
  let quiet = null;
  let active = null; // the [x, y, z] of the cell that Tab comes back to

  container.setAttribute("role", "grid");

  function draw() {
    const needed = gridExtent(state);
    const grown = shown ? union(shown, needed) : needed;
    if (!held || !shown || !holdsAll(shown, state)) shown = needed;
    else if (keepsCellsInPlace(shown, grown)) shown = grown;
    render();
  }

  function release() {
    held = false;
    clearTimeout(quiet);
    if (state && !sameExtent(shown, gridExtent(state))) draw();
  }

  container.addEventListener("pointerenter", () => {
    held = true;
    clearTimeout(quiet);
  });
  container.addEventListener("pointerdown", () => {
    held = true;
    clearTimeout(quiet);
  });
  container.addEventListener("pointerleave", (event) => {
    clearTimeout(quiet);
    if (event.pointerType === "mouse") release();
    else quiet = setTimeout(release, touchQuiet);
  });

  function cellButtons() {
    return [...container.querySelectorAll("button.cell")];
  }

  function cellOf(button) {
    return button.dataset.cell.split(",").map(Number);
  }

  function moveFocus(to) {
    if (!to) return;
    for (const button of cellButtons()) button.tabIndex = button === to ? 0 : -1;
    active = cellOf(to);
    to.focus();
  }

  // The cell `key` leads to from `button`, or null at the grid's edge.
  function target(button, key, columns) {
    const buttons = cellButtons();
    const at = buttons.indexOf(button);
    const column = at % columns;
    const perLayer = (shown.rows[1] - shown.rows[0] + 1) * columns;
    const moves = {
      ArrowLeft: column > 0 ? at - 1 : -1,
      ArrowRight: column < columns - 1 ? at + 1 : -1,
      ArrowUp: at - columns,
      ArrowDown: at + columns,
      Home: at - column,
      End: at - column + columns - 1,
      PageUp: at - perLayer,
      PageDown: at + perLayer,
    };
    if (!(key in moves)) return undefined;
    return buttons[moves[key]] || null;
  }

  container.addEventListener("keydown", (event) => {
    const button = event.target.closest("button.cell");
    if (!button || event.altKey || event.ctrlKey || event.metaKey) return;
    const to = target(button, event.key, shown.cells[1] - shown.cells[0] + 1);
    if (to === undefined) return;
    event.preventDefault();
    moveFocus(to);
  });
  container.addEventListener("focusin", (event) => {
    const button = event.target.closest("button.cell");
    if (button) moveFocus(button);
  });

  function render() {
    // A Drop button pressed goes with its layer, as every button of the
    // grid is made anew: the focus then stays in the grid, on the cell Tab
    // comes back to, rather than falling to the top of the page.
    const hadFocus = container.contains(document.activeElement) && document.activeElement.matches("button");
    const layers = range(shown.layers);
    const rows = range(shown.rows);
    const cells = range(shown.cells);
    let tabbable = null;
    const blocks = layers.map((layer, layerIndex) => {
      const block = document.createElement("div");
      block.className = "layer";
      block.setAttribute("role", "rowgroup");
      const name = `Layer ${layerIndex + 1}`;
      block.setAttribute("aria-label", name);
      block.append(layerHeading(layer, name, cells.length));
      rows.forEach((row, rowIndex) => {
        const line = document.createElement("div");
        line.className = "cells";
        line.setAttribute("role", "row");
        line.style.gridTemplateColumns = `repeat(${cells.length}, var(--cell))`;
        cells.forEach((cellZ, cellIndex) => {
          const cell = [layer, row, cellZ];
          const gridCell = document.createElement("div");
          gridCell.setAttribute("role", "gridcell");
          const button = cellButton(cell, `${name}, row ${rowIndex + 1}, cell ${cellIndex + 1}`);
          if (sameCell(cell, active) || (!tabbable && layerIndex === 0 && rowIndex === 0 && cellIndex === 0)) tabbable = button;
          gridCell.append(button);
          line.append(gridCell);
        });
        block.append(line);
      });
      return block;
    });
    container.replaceChildren(...blocks);
    for (const button of cellButtons()) button.tabIndex = button === tabbable ? 0 : -1;
    if (hadFocus && tabbable) tabbable.focus();
  }

  function layerHeading(layer, name, columns) {
    const heading = document.createElement("div");
    heading.className = "layer-heading";
    heading.setAttribute("role", "row");
    const header = document.createElement("div");
    header.setAttribute("role", "columnheader");
    header.setAttribute("aria-colspan", String(columns));
    const title = document.createElement("span");
    title.textContent = name;
    const drop = document.createElement("button");
    drop.type = "button";
    drop.className = "drop-layer";
    drop.textContent = "Drop";
    drop.setAttribute("aria-label", `Drop ${name.toLowerCase()}`);
    drop.addEventListener("click", () => onDrop(layer));
    header.append(title, drop);
    heading.append(header);
    return heading;
  }

  function cellButton(cell, where) {
    const mark = state.cubes[cubeKey(cell)];
    const button = document.createElement("button");
    button.type = "button";
    button.className = mark ? "cell cube" : "cell";
    button.dataset.cell = cell.join(",");
    if (mark) button.style.background = palette[paintOf(mark)].top;
    button.textContent = mark ? (mark === plainCube ? "■" : mark) : "·";
    button.setAttribute("aria-label", where);
    button.setAttribute("aria-pressed", mark ? "true" : "false");
    if (mark && mark !== plainCube) button.title = `${where}: piece ${mark}`;
    button.addEventListener("click", (event) => {
      active = cell;
      onCell(cell, event);
    });
    return button;
  }

  return {
    // Draws the grid of `next`.
    show(next) {
      state = next;
      draw();
    },
  };
}
