// The 3D view: one three.js scene, a camera turned by the pointer and the
// keys, and the cubes of the figure or of a solution, drawn in the colours
// of the pictures.
//
// Axes: a cell (x, y, z) of the figure is the cube whose lower corner is at
// three.js (z, x, y): the layer x goes up, the row y comes towards the viewer
// and the cell z goes right, so seen from the front and above the view starts
// the way the SVG pictures look at a figure. Each face gets one of the three
// shades the C++ palette gives a paint: the top the lightest, the faces along
// the rows (towards the viewer and away) the darker "left" shade, the faces
// along the cells and the bottom the darkest "right" one, as the pictures'
// daylight from above and a little to the left; the faces are unlit, so the
// colours are exactly the pictures' and no lighting is computed per frame.
// A cube of a piece carries its letter, so the view reads without colour.
//
// The figure's cells keep their place in the scene while it is edited: the
// cell at the world's origin (the anchor) is chosen when a figure is opened
// and is a whole cell, so the cubes stand on the floor's cells and an added
// cube never shifts the others. The floor lies under the lowest layer.
//
// While a figure is built, a click changes it; while a solution is shown,
// a click or a tap only names the piece under it.
//
// The scene is drawn on demand (a turn, a zoom, a change, a pointer that
// moves over another face), at most once a frame, and by an animation loop
// only while a building step comes in.

import * as THREE from "three";
import { OrbitControls } from "three/examples/jsm/controls/OrbitControls.js";
import { bindViewButtons, createCameraMoves } from "./scene-camera.js";
import {
  faceMaterial,
  groupShades,
  makeFloor,
  makeHoverMarks,
  makeOutline,
  makeTable,
  paintGeometry,
  threeOf,
} from "./scene-parts.js";
import { installTestEntry } from "./scene-test.js";
import { boundsOfCells, cubeKey, neutralPaint, paintOf, plainCube } from "./state.js";

const explodedGap = 0.9;
const arriveMilliseconds = 550;
const clickSlop = 6; // pixels a pointer may move and still click
// A new figure's floor: the 3 x 3 cells the layer grid starts with.
const startBounds = { min: [0, 0, 0], max: [0, 2, 2] };

export function createScene(canvas, { palette, onPick, onPoint, hoverTool = () => "add" }) {
  // No multisampling: in a software renderer it costs a third of every
  // frame, and the cubes' edges are drawn into their faces' textures, where
  // filtering smooths them.
  const renderer = new THREE.WebGLRenderer({ canvas, antialias: false });
  renderer.setPixelRatio(Math.min(window.devicePixelRatio || 1, 2));
  const scene = new THREE.Scene();
  scene.background = new THREE.Color("#fbfbf8");
  const camera = new THREE.PerspectiveCamera(35, 1, 0.1, 500);
  const controls = new OrbitControls(camera, canvas);
  controls.enablePan = false;
  controls.minDistance = 2;
  controls.maxDistance = 200;
  controls.touches = { ONE: THREE.TOUCH.ROTATE, TWO: THREE.TOUCH.DOLLY_ROTATE };
  controls.addEventListener("change", requestRender);
  const moves = createCameraMoves(camera, controls);
  // The view's name says what a click does: edit the figure (the page's
  // own words), or, on a solution, name a piece.
  const labels = {
    figure: canvas.getAttribute("aria-label"),
    solution:
      "3D view of the solution: drag or the arrow keys to turn and tilt, wheel, pinch or + and - to zoom, Home to reset, click or tap a piece to name it",
  };

  // The world: the figure's group, its floor and the pointer's marks, moved
  // as one so that the anchor cell is at the origin.
  const world = new THREE.Group();
  scene.add(world);
  const figure = new THREE.Group();
  world.add(figure);
  let floor = makeFloor(6);
  world.add(floor);
  const hover = makeHoverMarks();
  world.add(hover.group);
  let extras = []; // the table and the outline, drawn with a solution
  const materials = new Map();
  const warmGeometry = new THREE.BoxGeometry(1, 1, 1);
  const raycaster = new THREE.Raycaster();
  // What is drawn: the cubes, with their lifts by cell; whether a solution
  // is shown; the layer the floor or table is under; the box framed.
  let shown = { cubes: [], lifts: new Map(), cells: new Set(), onSolution: false, floorLayer: 0, bounds: null, height: 1 };
  let anchor = null; // null: the next drawing frames its figure anew
  let liftedBefore = 0;
  let arrival = null;
  let topQuarter = 0;

  function materialsOf(paint, given) {
    const key = `${paint}|${given}`;
    if (!materials.has(key)) {
      const letter = paint === neutralPaint ? "" : paint;
      const made = groupShades.map((shade) => faceMaterial(palette[paint][shade], letter, given));
      turnLetters(made, topQuarter);
      materials.set(key, made);
    }
    return materials.get(key);
  }

  // cubes: [{ cell: [x, y, z], paint, letter, given, lift, visible }];
  // `letter` names the piece a pointer finds there (null for a plain cube).
  // The cubes of one paint make one mesh, four draws (one per material)
  // instead of six per cube, without the faces where two of its cubes
  // touch: a software renderer draws a turning solution at a steady frame
  // rate that way.
  function draw(cubes, { bounds, lifted = 0, onSolution, floorLayer }) {
    figure.clear();
    const byPaint = new Map();
    for (const cube of cubes) {
      if (!byPaint.has(cube.paint)) byPaint.set(cube.paint, []);
      byPaint.get(cube.paint).push(cube);
    }
    for (const members of byPaint.values()) {
      const { paint, letter, given } = members[0];
      const mesh = new THREE.Mesh(paintGeometry(members), materialsOf(paint, Boolean(given)));
      mesh.userData = { letter, cells: mesh.geometry.userData.cells };
      mesh.visible = members[0].visible !== false;
      figure.add(mesh);
    }
    // Another figure, not an edit: an edit changes one cube at a time,
    // while opening a figure, New figure, a dropped layer or an undo over
    // an opening changes many. Such a figure is framed anew.
    const cells = new Set(cubes.map((cube) => cubeKey(cube.cell)));
    if (changedCells(shown.cells, cells) > 1) anchor = null;
    shown = {
      cubes,
      lifts: new Map(cubes.map((cube) => [cubeKey(cube.cell), cube.lift || 0])),
      cells,
      onSolution,
      floorLayer,
      bounds: bounds || startBounds,
      height: (bounds ? bounds.max[0] - bounds.min[0] + 1 : 1) + lifted,
    };
    canvas.setAttribute("aria-label", onSolution ? labels.solution : labels.figure);
    // The exploded view stands taller: it is framed again from where the
    // camera looks, and again when it closes.
    if (anchor === null) frameAnew();
    else if (lifted !== liftedBefore) moves.frame(framedBox(), true);
    liftedBefore = lifted;
    placeFloor();
    refreshHover();
    render();
  }

  // The anchor: the lowest layer and the middle row and cell, whole cells.
  function frameAnew() {
    const { min, max } = shown.bounds;
    anchor = [min[0], Math.floor((min[1] + max[1] + 1) / 2), Math.floor((min[2] + max[2] + 1) / 2)];
    world.position.copy(threeOf(anchor).negate());
    resetView();
  }

  // The box drawn, in the scene's axes, for the camera to frame.
  function framedBox() {
    const { min, max } = shown.bounds;
    const low = threeOf(min).sub(threeOf(anchor));
    const high = threeOf(max).addScalar(1).sub(threeOf(anchor));
    high.y = low.y + shown.height;
    return { min: low, max: high };
  }

  function resetView() {
    moves.frame(framedBox());
  }

  // The floor under the lowest layer, its grid wide enough for the figure
  // (a whole number of cells from the anchor, so its lines stay on the
  // cubes' edges).
  function placeFloor() {
    const { min, max } = shown.bounds;
    const reach = Math.max(
      ...[min[1], max[1] + 1].map((row) => Math.abs(row - anchor[1])),
      ...[min[2], max[2] + 1].map((cell) => Math.abs(cell - anchor[2])),
    );
    const half = Math.max(6, reach + 3);
    if (half > floor.userData.half) {
      world.remove(floor);
      floor = makeFloor(half);
      world.add(floor);
    }
    floor.position.copy(threeOf([shown.floorLayer, anchor[1], anchor[2]]));
    floor.visible = !shown.onSolution;
  }

  function resize() {
    const width = canvas.clientWidth || 300;
    const height = canvas.clientHeight || 300;
    renderer.setSize(width, height, false);
    camera.aspect = width / height;
    camera.updateProjectionMatrix();
    render();
  }

  // The letters of the top and bottom faces are turned by quarter turns so
  // that they read upright from where the camera is; the sides' letters
  // are upright already.
  function turnLetters([top, , , bottom], quarter) {
    top.map.rotation = (quarter * Math.PI) / 2;
    bottom.map.rotation = (-quarter * Math.PI) / 2;
  }

  function turnTopLetters() {
    const quarter = moves.quarter();
    if (quarter === topQuarter) return;
    topQuarter = quarter;
    for (const made of materials.values()) turnLetters(made, quarter);
  }

  function render() {
    turnTopLetters();
    renderer.render(scene, camera);
  }

  // A drag moves the pointer many times a frame: the view is drawn once per
  // frame, with the latest turn.
  let renderPending = false;
  function requestRender() {
    if (renderPending) return;
    renderPending = true;
    requestAnimationFrame(() => {
      renderPending = false;
      render();
    });
  }

  function rayAt(clientX, clientY) {
    const rect = canvas.getBoundingClientRect();
    const pointer = new THREE.Vector2(
      ((clientX - rect.left) / rect.width) * 2 - 1,
      -((clientY - rect.top) / rect.height) * 2 + 1,
    );
    raycaster.setFromCamera(pointer, camera);
    return raycaster;
  }

  // What lies under the pointer: a cube's face (its cell and three.js
  // normal) or a cell of the floor.
  // A key's turn moves the camera before the next frame draws it: the
  // matrices are brought up to date first, for the turn just made.
  function updateMatrices() {
    scene.updateMatrixWorld();
    camera.updateMatrixWorld();
  }

  function hit({ clientX, clientY }) {
    updateMatrices();
    const ray = rayAt(clientX, clientY);
    const visible = figure.children.filter((mesh) => mesh.visible);
    const [onCube] = ray.intersectObjects(visible, false);
    if (onCube) {
      const { letter, cells } = onCube.object.userData;
      return { kind: "cube", letter, cell: cells[onCube.faceIndex >> 1], normal: onCube.face.normal, distance: onCube.distance };
    }
    if (!floor.visible) return null;
    const [onFloor] = ray.intersectObject(floor.userData.plane, false);
    if (!onFloor) return null;
    const local = figure.worldToLocal(onFloor.point.clone());
    return { kind: "floor", cell: [shown.floorLayer, Math.floor(local.z), Math.floor(local.x)], distance: onFloor.distance };
  }

  // A face of the cube (x, y, z) with three.js normal n is against the cell
  // (x + n.y, y + n.z, z + n.x).
  function against(found) {
    const [x, y, z] = found.cell;
    const n = found.normal;
    return [x + Math.round(n.y), y + Math.round(n.z), z + Math.round(n.x)];
  }

  function pick(event) {
    const found = hit(event);
    if (!found) return;
    if (shown.onSolution) {
      onPoint(found.kind === "cube" ? found.letter : null);
      return;
    }
    if (found.kind === "floor") onPick({ cell: found.cell, against: found.cell, event });
    else onPick({ cell: found.cell, against: against(found), event });
  }

  // The marks of what a click would change, for a mouse over the figure
  // being built (a finger has no hover: its tap is the click).
  let pointer = null;
  function refreshHover() {
    if (!pointer) return;
    const found = hit(pointer);
    onPoint(found && found.kind === "cube" ? found.letter : null);
    const changed = shown.onSolution || !found ? hover.hide() : hover.show(hoverOf(found));
    if (changed) requestRender();
  }

  function hoverOf(found) {
    const tool = hoverTool(pointer);
    if (found.kind === "floor") {
      return { tool, mark: null, face: null, ghost: tool === "remove" ? null : found.cell };
    }
    const face = { cell: found.cell, lift: 0, normal: [found.normal.x, found.normal.y, found.normal.z].map(Math.round) };
    if (tool !== "add") return { tool, mark: found.cell, face, ghost: null };
    const beyond = against(found);
    return { tool, mark: null, face, ghost: shown.cells.has(cubeKey(beyond)) ? null : beyond };
  }

  function forgetPointer() {
    pointer = null;
    onPoint(null);
    if (hover.hide()) requestRender();
  }

  let down = null;
  canvas.addEventListener("pointerdown", (event) => {
    down = { x: event.clientX, y: event.clientY, id: event.pointerId };
    if (hover.hide()) requestRender();
  });
  canvas.addEventListener("pointerup", (event) => {
    if (!down || down.id !== event.pointerId) return;
    const moved = Math.hypot(event.clientX - down.x, event.clientY - down.y);
    down = null;
    if (moved <= clickSlop) pick(event);
  });
  canvas.addEventListener("pointermove", (event) => {
    if (event.buttons || event.pointerType !== "mouse") return;
    pointer = { clientX: event.clientX, clientY: event.clientY, shiftKey: event.shiftKey };
    refreshHover();
  });
  // A finger leaves the view at the end of every tap; the piece it named
  // stays named.
  canvas.addEventListener("pointerleave", (event) => {
    if (event.pointerType === "mouse") forgetPointer();
  });
  // Shift turns a click into Remove: the marks follow it at once.
  for (const type of ["keydown", "keyup"]) {
    window.addEventListener(type, (event) => {
      if (event.key !== "Shift" || !pointer) return;
      pointer = { ...pointer, shiftKey: event.shiftKey };
      refreshHover();
    });
  }
  canvas.addEventListener("keydown", (event) => {
    if (!moves.onKey(event, resetView)) return;
    event.preventDefault();
    event.stopPropagation();
  });
  new ResizeObserver(resize).observe(canvas);
  resize();
  bindViewButtons(canvas.parentElement, { look: (name) => moves.look(name), reset: resetView });

  // The pieces' faces carry their letters as textures, and the first frame
  // that uses them draws the letters, uploads them and compiles their
  // shader: some 60 ms of software rendering. Done once while the page is
  // idle, so that the first solution shown does not stall the page.
  const whenIdle = window.requestIdleCallback || ((work) => setTimeout(work, 200));
  whenIdle(warmUp, { timeout: 500 });
  function warmUp() {
    const warm = new THREE.Scene();
    for (const paint of Object.keys(palette)) {
      for (const material of materialsOf(paint, false)) {
        if (material.map) renderer.initTexture(material.map);
        warm.add(new THREE.Mesh(warmGeometry, material));
      }
    }
    renderer.compile(warm, camera);
  }

  function animate(now) {
    if (!arrival) return;
    const progress = Math.min(1, (now - arrival.start) / arriveMilliseconds);
    const away = arrival.distance * (1 - progress) ** 2;
    for (const mesh of arrival.meshes) mesh.position.copy(arrival.direction).multiplyScalar(away);
    render();
    if (progress < 1) requestAnimationFrame(animate);
    else arrival = null;
  }

  // The last piece placed comes in along its step's move: `from` points
  // from its place to where it comes from, in the figure's axes ([1, 0, 0]
  // from straight above; a step that does not say is lowered from above).
  // It starts a whole figure's length away, clear of every piece; a piece
  // that no straight move brings in (`from` null) simply appears.
  function arrive(letter, step) {
    const from = step && step.from !== undefined ? step.from : [1, 0, 0];
    if (from === null) return;
    const meshes = figure.children.filter((mesh) => mesh.userData.letter === letter);
    const { min, max } = shown.bounds;
    const axis = from.findIndex((value) => value !== 0);
    const extent = axis === 0 ? shown.height : max[axis] - min[axis] + 1;
    arrival = { meshes, direction: threeOf(from), distance: extent + 1, start: performance.now() };
    requestAnimationFrame(animate);
  }

  function setExtras(parts) {
    for (const part of extras) world.remove(part);
    extras = parts;
    for (const part of extras) world.add(part);
  }

  // The screen position, in the page's CSS pixels, of the centre of the
  // face of cell (x, y, z) whose outward normal is (nx, ny, nz) in the
  // figure's axes, and whether a person sees that point (nothing drawn in
  // front of it, no button over it, inside the window). The face of an
  // empty cell is seen from inside the cell: the bottom of an empty cell of
  // the lowest layer lies on the floor, where a click puts a cube in that
  // cell.
  function faceCentre(cell, normal) {
    const lift = shown.lifts.get(cubeKey(cell)) || 0;
    const local = threeOf(cell).addScalar(0.5).add(threeOf(normal).multiplyScalar(0.5));
    local.y += lift;
    updateMatrices();
    const point = figure.localToWorld(local);
    const projected = point.clone().project(camera);
    const rect = canvas.getBoundingClientRect();
    const x = rect.left + ((projected.x + 1) / 2) * rect.width;
    const y = rect.top + ((1 - projected.y) / 2) * rect.height;
    const towardsCamera = camera.position.clone().sub(point);
    // The face of an empty cell is seen from inside that cell, as the floor
    // under an empty cell of the lowest layer is seen from above.
    const outwards = shown.cells.has(cubeKey(cell)) ? 1 : -1;
    const facing = outwards * threeOf(normal).dot(towardsCamera) > 0;
    // In the view, and not under anything laid over it (its buttons) or
    // off the window.
    const inView =
      Math.abs(projected.x) < 1 && Math.abs(projected.y) < 1 && projected.z < 1 && document.elementFromPoint(x, y) === canvas;
    const found = inView ? hit({ clientX: x, clientY: y }) : null;
    const visible = facing && inView && found !== null && Math.abs(found.distance - towardsCamera.length()) < 1e-3;
    return { x, y, visible };
  }
  installTestEntry({ faceCentre });

  return {
    // cubes: [[x, y, z, mark]] of the figure being built.
    showFigure(cubes) {
      arrival = null;
      setExtras([]);
      const bounds = boundsOfCells(cubes);
      draw(
        cubes.map(([x, y, z, mark]) => ({
          cell: [x, y, z],
          paint: paintOf(mark),
          letter: mark === plainCube ? null : mark,
        })),
        { bounds, onSolution: false, floorLayer: bounds ? bounds.min[0] : anchor ? anchor[0] : 0 },
      );
    },
    // pieces: { letter: [[x, y, z]...] }; hidden: a Set of letters; placed:
    // the letters put down so far in building order (null: every piece),
    // the last of them coming in when `dropLast`; steps: the building
    // order's steps (their `from` and `given`); given: the letters of the
    // pieces placed in the figure before solving.
    showSolution(pieces, { hidden, exploded, placed, dropLast, steps = [], given = [] }) {
      const bounds = boundsOfCells(Object.values(pieces).flat());
      const givenLetters = new Set(steps.some((step) => "given" in step)
        ? steps.filter((step) => step.given).map((step) => step.letter)
        : given);
      const liftOf = (cell) => (exploded ? (cell[0] - bounds.min[0]) * explodedGap : 0);
      const cubes = [];
      for (const [letter, cells] of Object.entries(pieces)) {
        const isPlaced = placed === null || placed.includes(letter);
        for (const cell of cells) {
          cubes.push({
            cell,
            paint: letter,
            letter,
            given: givenLetters.has(letter),
            lift: liftOf(cell),
            visible: isPlaced && !hidden.has(letter),
          });
        }
      }
      arrival = null;
      const table = makeTable(bounds, bounds.min[0]);
      const outline = placed === null ? [] : [makeOutline(cubes.map(({ cell, lift }) => ({ cell, lift })))];
      setExtras([table, ...outline]);
      const lifted = exploded ? (bounds.max[0] - bounds.min[0]) * explodedGap : 0;
      draw(cubes, { bounds, lifted, onSolution: true, floorLayer: bounds.min[0] });
      if (dropLast && placed && placed.length) {
        const letter = placed[placed.length - 1];
        arrive(letter, steps.find((step) => step.letter === letter));
      }
    },
    resetView() {
      resetView();
    },
    look(name) {
      moves.look(name);
    },
    png() {
      render();
      return new Promise((resolve) => canvas.toBlob(resolve, "image/png"));
    },
  };
}

// How many cells are in one set and not the other.
function changedCells(before, after) {
  let changed = 0;
  for (const key of after) if (!before.has(key)) ++changed;
  for (const key of before) if (!after.has(key)) ++changed;
  return changed;
}
