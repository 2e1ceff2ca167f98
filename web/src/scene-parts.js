// What the 3D view draws besides the pieces: the faces' materials with their
// letters, the floor a figure is built on, the table a solution stands on,
// the faint outline of the finished figure while it is built step by step,
// and the marks a pointer leaves (the face and cube a click would change,
// the ghost of the cube it would add).
//
// Positions are in the figure's own group, where the cube of cell (x, y, z)
// has its lower corner at three.js (z, x, y): the layer goes up, the row
// comes towards the viewer, the cell goes right.

import * as THREE from "three";

// The six faces of a unit cube in three.js axes: the outward normal, the
// material it is drawn with (0 the top, 1 the faces along the rows, 2 those
// along the cells, 3 the bottom, which has the shade of 2 and a letter of
// its own to turn), and the directions that are right and up on its letter
// for a viewer facing it (upright on the sides, readable from the front on
// top and bottom; the view turns those two letters as the camera goes
// round).
export const faces = [
  { normal: [1, 0, 0], group: 2, right: [0, 0, -1], up: [0, 1, 0] },
  { normal: [-1, 0, 0], group: 2, right: [0, 0, 1], up: [0, 1, 0] },
  { normal: [0, 1, 0], group: 0, right: [1, 0, 0], up: [0, 0, -1] },
  { normal: [0, -1, 0], group: 3, right: [1, 0, 0], up: [0, 0, 1] },
  { normal: [0, 0, 1], group: 1, right: [1, 0, 0], up: [0, 1, 0] },
  { normal: [0, 0, -1], group: 1, right: [-1, 0, 0], up: [0, 1, 0] },
];
export const groupShades = ["top", "left", "right", "right"];

// A cell (x, y, z) of the figure and a direction in its axes, in three.js
// axes.
export function threeOf([x, y, z]) {
  return new THREE.Vector3(z, x, y);
}

// One mesh's geometry for cubes of one paint: each face that no other of
// these cubes covers, grouped by material (the faces' groups), and for each
// face the cell it belongs to, for picking. A face is two triangles in a
// row of the index, so a ray's triangle k lies on face k >> 1.
export function paintGeometry(cubes) {
  const taken = new Set(cubes.map((cube) => `${cube.cell}|${cube.lift || 0}`));
  const positions = [];
  const uvs = [];
  const byShade = groupShades.map(() => []);
  const cellsByShade = groupShades.map(() => []);
  for (const cube of cubes) {
    const [x, y, z] = cube.cell;
    const corner = [z, x + (cube.lift || 0), y];
    for (const face of faces) {
      // The neighbour beyond this face, in the figure's axes (x, y, z).
      const [nx, ny, nz] = face.normal;
      const beyond = `${[x + ny, y + nz, z + nx]}|${cube.lift || 0}`;
      if (taken.has(beyond)) continue;
      const first = positions.length / 3;
      for (const [a, b] of [[0, 0], [1, 0], [1, 1], [0, 1]]) {
        const point = [0, 1, 2].map((axis) => {
          const centre = 0.5 + face.normal[axis] * 0.5;
          return corner[axis] + centre + (a - 0.5) * face.right[axis] + (b - 0.5) * face.up[axis];
        });
        positions.push(...point);
        uvs.push(a, b);
      }
      byShade[face.group].push(first, first + 1, first + 2, first, first + 2, first + 3);
      cellsByShade[face.group].push(cube.cell);
    }
  }
  const geometry = new THREE.BufferGeometry();
  geometry.setAttribute("position", new THREE.Float32BufferAttribute(positions, 3));
  geometry.setAttribute("uv", new THREE.Float32BufferAttribute(uvs, 2));
  geometry.setIndex(byShade.flat());
  let start = 0;
  byShade.forEach((indices, shade) => {
    geometry.addGroup(start, indices.length, shade);
    start += indices.length;
  });
  geometry.userData.cells = cellsByShade.flat();
  return geometry;
}

// An unlit face in one shade, framed by the pictures' thin dark edge, with
// the piece's letter on it. A piece placed in the figure before solving
// (`given`) has its letter in a ring and a second frame, so it stands out
// without colour.
export function faceMaterial(colour, letter, given = false) {
  const size = 64;
  const edge = 2;
  const canvas = document.createElement("canvas");
  canvas.width = canvas.height = size;
  const context = canvas.getContext("2d");
  context.fillStyle = "#444444";
  context.fillRect(0, 0, size, size);
  context.fillStyle = colour;
  context.fillRect(edge, edge, size - 2 * edge, size - 2 * edge);
  context.fillStyle = "rgba(0, 0, 0, 0.6)";
  context.strokeStyle = "rgba(0, 0, 0, 0.6)";
  if (given) {
    context.lineWidth = 2;
    context.strokeRect(7, 7, size - 14, size - 14);
    context.lineWidth = 3;
    context.beginPath();
    context.arc(size / 2, size / 2, 17, 0, 2 * Math.PI);
    context.stroke();
  }
  if (letter) {
    context.font = `bold ${given ? 22 : 26}px system-ui, sans-serif`;
    context.textAlign = "center";
    context.textBaseline = "middle";
    context.fillText(letter, size / 2, size / 2 + 2);
  }
  const texture = new THREE.CanvasTexture(canvas);
  texture.colorSpace = THREE.SRGBColorSpace;
  texture.anisotropy = 4;
  // The top's letter turns about the face's centre to face the viewer.
  texture.center.set(0.5, 0.5);
  return new THREE.MeshBasicMaterial({ map: texture });
}

// The floor a figure is built on: a grid of unit cells whose lines fall on
// the cubes' edges, `half` cells each way from the group's origin, and an
// invisible plane much wider than the grid, where a click on the empty
// floor lands.
export function makeFloor(half) {
  const floor = new THREE.Group();
  floor.add(new THREE.GridHelper(2 * half, 2 * half, "#b9b9b0", "#dedbd2"));
  const plane = new THREE.Mesh(
    new THREE.PlaneGeometry(400, 400).rotateX(-Math.PI / 2),
    new THREE.MeshBasicMaterial({ visible: false }),
  );
  floor.add(plane);
  floor.userData = { plane, half };
  return floor;
}

const tableThickness = 0.35;
const tableMargin = 1;

// The table the building steps stand on: a board a cell wider than the
// figure on every side, its top at the height `top` where layer 1 stands,
// lit like the cubes (a lighter top, darker sides).
export function makeTable(bounds, top) {
  const [minX, maxX] = [bounds.min[2] - tableMargin, bounds.max[2] + 1 + tableMargin];
  const [minZ, maxZ] = [bounds.min[1] - tableMargin, bounds.max[1] + 1 + tableMargin];
  const geometry = new THREE.BoxGeometry(maxX - minX, tableThickness, maxZ - minZ);
  const side = new THREE.MeshBasicMaterial({ color: "#a78b64" });
  const front = new THREE.MeshBasicMaterial({ color: "#bc9f76" });
  const face = new THREE.MeshBasicMaterial({ color: "#e3d3b4" });
  const table = new THREE.Mesh(geometry, [side, side, face, side, front, front]);
  table.position.set((minX + maxX) / 2, top - tableThickness / 2, (minZ + maxZ) / 2);
  const edges = new THREE.LineSegments(
    new THREE.EdgesGeometry(geometry),
    new THREE.LineBasicMaterial({ color: "#6f5a3d" }),
  );
  table.add(edges);
  return table;
}

// The finished figure as a faint shell with its outer edges, drawn behind
// the pieces placed so far, so that each step shows where the rest goes.
export function makeOutline(cubes) {
  const geometry = paintGeometry(cubes);
  const shell = new THREE.Mesh(
    geometry,
    new THREE.MeshBasicMaterial({ color: "#8a8f99", transparent: true, opacity: 0.1, depthWrite: false }),
  );
  const edges = new THREE.LineSegments(
    new THREE.EdgesGeometry(geometry),
    new THREE.LineBasicMaterial({ color: "#6b7080", transparent: true, opacity: 0.45 }),
  );
  const outline = new THREE.Group();
  outline.add(shell, edges);
  outline.renderOrder = -1;
  return outline;
}

const hoverColours = { add: "#2f6fde", remove: "#d2362a", place: "#1d8a4a" };

// The marks of a pointer over the figure: the face it is on, the cube a
// click would remove or mark (a tinted box a little larger than the cube),
// and for Add the ghost of the cube that would appear. `show` places them,
// `hide` takes them away; both say whether anything changed.
export function makeHoverMarks() {
  const group = new THREE.Group();
  const faceMark = new THREE.Mesh(
    new THREE.PlaneGeometry(0.86, 0.86),
    new THREE.MeshBasicMaterial({ transparent: true, opacity: 0.55, depthWrite: false }),
  );
  const box = new THREE.BoxGeometry(1, 1, 1);
  const boxEdges = new THREE.EdgesGeometry(box);
  const cubeMark = new THREE.Mesh(
    box,
    new THREE.MeshBasicMaterial({ transparent: true, opacity: 0.3, depthWrite: false }),
  );
  cubeMark.add(new THREE.LineSegments(boxEdges, new THREE.LineBasicMaterial({ color: "#111111" })));
  cubeMark.scale.setScalar(1.04);
  const ghost = new THREE.Mesh(
    box,
    new THREE.MeshBasicMaterial({ color: hoverColours.add, transparent: true, opacity: 0.35, depthWrite: false }),
  );
  ghost.add(new THREE.LineSegments(boxEdges, new THREE.LineBasicMaterial({ color: "#1b3f80" })));
  group.add(faceMark, cubeMark, ghost);
  group.visible = false;
  let shownKey = null;

  // what: { tool (its colour), mark (the cube a click would remove or
  // mark, or null), face (the face's centre cell, lift and three.js normal,
  // or null), ghost (the cell Add would fill, or null) }.
  function show(what) {
    const key = JSON.stringify(what);
    if (key === shownKey) return false;
    shownKey = key;
    const { tool, mark, face, ghost: ghostCell } = what;
    const colour = hoverColours[tool];
    const centreOf = (cell, lift = 0) => threeOf(cell).addScalar(0.5).add(new THREE.Vector3(0, lift, 0));
    faceMark.visible = face !== null;
    if (face) {
      const n = new THREE.Vector3(...face.normal);
      faceMark.material.color.set(colour);
      faceMark.position.copy(centreOf(face.cell, face.lift)).addScaledVector(n, 0.503);
      faceMark.lookAt(faceMark.position.clone().add(n));
    }
    cubeMark.visible = mark !== null;
    if (mark) {
      cubeMark.material.color.set(colour);
      cubeMark.position.copy(centreOf(mark));
    }
    ghost.visible = ghostCell !== null;
    if (ghostCell) {
      ghost.material.color.set(colour);
      ghost.position.copy(centreOf(ghostCell));
    }
    group.visible = true;
    return true;
  }

  function hide() {
    if (!group.visible) return false;
    group.visible = false;
    shownKey = null;
    return true;
  }

  return { group, show, hide };
}
