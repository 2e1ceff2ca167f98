// The page's one state object, and the history of states behind undo and redo.
//
// A state is frozen: an edit makes a new one, so the history is a stack of
// states and the address, the 3D view, the layer grid and the verdict are all
// drawn from the state alone. A state holds
//   cubes        { "x,y,z": mark }: "#" a plain cube, a piece letter a cube of
//                that piece placed by hand; x is the layer (0 at the bottom),
//                y the row, z the cell of a row, as in the picture format;
//                coordinates may go below 0 while a figure grows downwards
//   extraLayers  empty layers shown on top of the grid, to build upwards
//   list         "distinct" or "all": which solutions are stepped through
//   solution     the solution shown (1 for the first), or null for the figure
//   hidden       the letters of the pieces hidden in the solution shown
//   exploded     whether the solution's layers are lifted apart
//   step         how many pieces of the building order are down, or null
//                for the whole solution
//   name         the figure's name as it was opened (a library figure, a
//                file, a kept figure), or null once it is edited: "your
//                figure"
//   play         whether the figure is being solved by hand (play.js): its
//                marks are then the pieces the player has put in
// The page knows nothing about what makes a figure valid: it only keeps
// cells, and asks the C++ in the worker about them.

export const plainCube = "#";
// The C++ palette's paint of a bare figure's cubes (its "N").
export const neutralPaint = "N";

// The paint a cube is drawn in: its piece's, or the neutral one.
export function paintOf(mark) {
  return mark === plainCube ? neutralPaint : mark;
}

export function emptyState() {
  return Object.freeze({
    cubes: Object.freeze({}),
    extraLayers: 0,
    list: "distinct",
    solution: null,
    hidden: Object.freeze([]),
    exploded: false,
    step: null,
    name: null,
    play: false,
  });
}

export function withChanges(state, changes) {
  return Object.freeze({ ...state, ...changes });
}

export function cubeKey([x, y, z]) {
  return `${x},${y},${z}`;
}

export function cellOfKey(key) {
  return key.split(",").map(Number);
}

// Each cube as [x, y, z, mark], in a stable order (layer, row, cell).
export function cubeList(state) {
  return Object.entries(state.cubes)
    .map(([key, mark]) => [...cellOfKey(key), mark])
    .sort((a, b) => a[0] - b[0] || a[1] - b[1] || a[2] - b[2]);
}

export function cubeCount(state) {
  return Object.keys(state.cubes).length;
}

// The smallest box around cells ([x, y, z, ...] each), as { min: [x, y, z],
// max: [x, y, z] }, or null for no cell. It is for drawing only (the
// camera's framing, the layer grid's extent, the exploded view's lift): the
// figure's box as the solver sees it is the C++'s.
export function boundsOfCells(cells) {
  let bounds = null;
  for (const cell of cells) {
    bounds ??= { min: cell.slice(0, 3), max: cell.slice(0, 3) };
    for (let axis = 0; axis < 3; ++axis) {
      bounds.min[axis] = Math.min(bounds.min[axis], cell[axis]);
      bounds.max[axis] = Math.max(bounds.max[axis], cell[axis]);
    }
  }
  return bounds;
}

// A new state whose figure differs: the solution shown belongs to the old
// figure, so the view goes back to the figure, which is no longer the one
// its name named.
export function withCubes(state, cubes) {
  return withChanges(state, { cubes: Object.freeze(cubes), solution: null, step: null, name: null });
}

export function withCube(state, cell, mark = plainCube) {
  return withCubes(state, { ...state.cubes, [cubeKey(cell)]: mark });
}

export function withoutCube(state, cell) {
  const cubes = { ...state.cubes };
  delete cubes[cubeKey(cell)];
  return withCubes(state, cubes);
}

// A state from cells and marks as the worker reads them from a file.
export function stateOfFigure(cells, marks) {
  const cubes = {};
  for (const cell of cells) cubes[cubeKey(cell)] = plainCube;
  for (const [letter, markedCells] of Object.entries(marks || {})) {
    for (const cell of markedCells) cubes[cubeKey(cell)] = letter;
  }
  return withCubes(emptyState(), cubes);
}

// The figure as the worker takes it: cells and, per piece letter, the cells
// placed by hand. The C++ finds the figure's box itself and answers in
// these same coordinates.
export function figureOf(state) {
  const cells = [];
  const marks = {};
  for (const [x, y, z, mark] of cubeList(state)) {
    cells.push([x, y, z]);
    if (mark !== plainCube) (marks[mark] ||= []).push([x, y, z]);
  }
  return { cells, marks };
}

// Undo is a stack of states: `past` ends with the state before `present`.
export function startHistory(state) {
  return Object.freeze({ past: [], present: state, future: [] });
}

export function pushed(history, state) {
  if (state === history.present) return history;
  return Object.freeze({ past: [...history.past, history.present], present: state, future: [] });
}

// The present replaced without a step of its own (the solution shown, the
// list): undo goes back over edits of the figure, not over browsing.
export function replaced(history, state) {
  return Object.freeze({ ...history, present: state });
}

export function undone(history) {
  if (history.past.length === 0) return history;
  return Object.freeze({
    past: history.past.slice(0, -1),
    present: history.past[history.past.length - 1],
    future: [history.present, ...history.future],
  });
}

export function redone(history) {
  if (history.future.length === 0) return history;
  return Object.freeze({
    past: [...history.past, history.present],
    present: history.future[0],
    future: history.future.slice(1),
  });
}
