// The 3D view: one three.js scene, a camera turned by the pointer, and the
// cubes of the figure or of a solution, drawn in the colours of the pictures.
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
// The scene is drawn on demand (a turn, a zoom, a change), at most once a
// frame, and by an animation loop only while a building step comes down.

import * as THREE from "three";
import { OrbitControls } from "three/examples/jsm/controls/OrbitControls.js";
import { boundsOfCells, neutralPaint, paintOf, plainCube } from "./state.js";

const shades = ["top", "left", "right"];
// The six faces of a unit cube in three.js axes: the outward normal, the
// face's shade, and the directions that are right and up on its letter for
// a viewer facing it (upright on the sides, readable from the front on top).
const faces = [
  { normal: [1, 0, 0], shade: 2, right: [0, 0, -1], up: [0, 1, 0] },
  { normal: [-1, 0, 0], shade: 2, right: [0, 0, 1], up: [0, 1, 0] },
  { normal: [0, 1, 0], shade: 0, right: [1, 0, 0], up: [0, 0, -1] },
  { normal: [0, -1, 0], shade: 2, right: [1, 0, 0], up: [0, 0, 1] },
  { normal: [0, 0, 1], shade: 1, right: [1, 0, 0], up: [0, 1, 0] },
  { normal: [0, 0, -1], shade: 1, right: [-1, 0, 0], up: [0, 1, 0] },
];
const explodedGap = 0.9;
const dropHeight = 3;
const dropMilliseconds = 550;
const clickSlop = 6; // pixels a pointer may move and still click
const keyTurn = Math.PI / 12;
const keyZoom = 1.15;

export function createScene(canvas, { palette, onPick, onPoint }) {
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
  controls.touches = { ONE: THREE.TOUCH.ROTATE, TWO: THREE.TOUCH.DOLLY_ROTATE };
  controls.addEventListener("change", requestRender);

  const figure = new THREE.Group();
  scene.add(figure);
  const ground = makeGround();
  scene.add(ground);
  const materials = new Map();
  const warmGeometry = new THREE.BoxGeometry(1, 1, 1);
  const raycaster = new THREE.Raycaster();
  let shown = { cubes: [], framedSize: -1 };
  let drop = null;

  function materialsOf(paint) {
    if (!materials.has(paint)) {
      const letter = paint === neutralPaint ? "" : paint;
      materials.set(
        paint,
        shades.map((shade) => faceMaterial(palette[paint][shade], letter)),
      );
    }
    return materials.get(paint);
  }

  // cubes: [{ cell: [x, y, z], paint, letter, lift, visible }]; `letter`
  // names the piece a pointer finds there (null for a plain cube). The cubes
  // of one paint make one mesh, three draws (one per shade) instead of six
  // per cube, without the faces where two of its cubes touch: a software
  // renderer draws a turning solution at a steady frame rate that way.
  function draw(cubes, bounds, lifted = 0) {
    figure.clear();
    const byPaint = new Map();
    for (const cube of cubes) {
      if (!byPaint.has(cube.paint)) byPaint.set(cube.paint, []);
      byPaint.get(cube.paint).push(cube);
    }
    for (const [paint, members] of byPaint) {
      const mesh = new THREE.Mesh(paintGeometry(members), materialsOf(paint));
      mesh.userData = { letter: members[0].letter, cells: mesh.geometry.userData.cells };
      mesh.visible = members[0].visible !== false;
      figure.add(mesh);
    }
    shown.cubes = cubes;
    frame(bounds, lifted);
    render();
  }

  // Centres the figure over the ground and moves the camera back when the
  // figure grew, so that a click that adds a cube does not throw the view;
  // `lifted` is how much taller the exploded view stands.
  function frame(bounds, lifted) {
    const min = bounds ? bounds.min : [0, 0, 0];
    const max = bounds ? bounds.max : [0, 0, 0];
    const centre = new THREE.Vector3((min[2] + max[2] + 1) / 2, 0, (min[1] + max[1] + 1) / 2);
    const height = max[0] - min[0] + 1 + lifted;
    figure.position.set(-centre.x, -min[0], -centre.z);
    ground.position.set(0, 0, 0);
    ground.userData.offset = { x: centre.x, z: centre.z, layer: min[0] };
    const size = Math.max(3, height, max[1] - min[1] + 1, max[2] - min[2] + 1);
    controls.target.set(0, height / 2, 0);
    if (size !== shown.framedSize) {
      const distance = size * 3.2;
      // The first framing looks from the front, right and above, as the
      // pictures do; later ones keep the direction the user turned to.
      const direction = shown.framedSize < 0
        ? new THREE.Vector3(0.9, 0.95, 1.3)
        : camera.position.clone().sub(controls.target);
      camera.position.copy(controls.target).add(direction.setLength(distance));
      shown.framedSize = size;
    }
    controls.update();
  }

  function resize() {
    const width = canvas.clientWidth || 300;
    const height = canvas.clientHeight || 300;
    renderer.setSize(width, height, false);
    camera.aspect = width / height;
    camera.updateProjectionMatrix();
    render();
  }

  function render() {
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

  function hit(event) {
    const rect = canvas.getBoundingClientRect();
    const pointer = new THREE.Vector2(
      ((event.clientX - rect.left) / rect.width) * 2 - 1,
      -((event.clientY - rect.top) / rect.height) * 2 + 1,
    );
    raycaster.setFromCamera(pointer, camera);
    const visible = figure.children.filter((mesh) => mesh.visible);
    const [onCube] = raycaster.intersectObjects(visible, false);
    if (onCube) {
      const { letter, cells } = onCube.object.userData;
      return { kind: "cube", letter, cell: cells[onCube.faceIndex >> 1], normal: onCube.face.normal };
    }
    const [onGround] = raycaster.intersectObject(ground.userData.plane, false);
    if (onGround) {
      const { x, z, layer } = ground.userData.offset;
      return {
        kind: "ground",
        cell: [layer, Math.floor(onGround.point.z + z), Math.floor(onGround.point.x + x)],
      };
    }
    return null;
  }

  // A face of the cube (x, y, z) with three.js normal n is against the cell
  // (x + n.y, y + n.z, z + n.x).
  function pick(event) {
    const found = hit(event);
    if (!found) return;
    if (found.kind === "ground") {
      onPick({ cell: found.cell, against: found.cell, event });
      return;
    }
    const [x, y, z] = found.cell;
    const n = found.normal;
    const against = [x + Math.round(n.y), y + Math.round(n.z), z + Math.round(n.x)];
    onPick({ cell: [x, y, z], against, event });
  }

  let down = null;
  canvas.addEventListener("pointerdown", (event) => {
    down = { x: event.clientX, y: event.clientY, id: event.pointerId };
  });
  canvas.addEventListener("pointerup", (event) => {
    if (!down || down.id !== event.pointerId) return;
    const moved = Math.hypot(event.clientX - down.x, event.clientY - down.y);
    down = null;
    if (moved <= clickSlop) pick(event);
  });
  canvas.addEventListener("pointermove", (event) => {
    if (event.buttons) return;
    const found = hit(event);
    onPoint(found && found.kind === "cube" ? found.letter : null);
  });
  canvas.addEventListener("pointerleave", () => onPoint(null));
  // With the view focused, the arrow keys turn it and + and - zoom.
  canvas.addEventListener("keydown", (event) => {
    const turns = { ArrowLeft: -keyTurn, ArrowRight: keyTurn };
    const zooms = { "+": 1 / keyZoom, "=": 1 / keyZoom, "-": keyZoom };
    if (event.key in turns) turn(turns[event.key]);
    else if (event.key in zooms) zoom(zooms[event.key]);
    else return;
    event.preventDefault();
    event.stopPropagation();
  });
  new ResizeObserver(resize).observe(canvas);
  resize();

  // The pieces' faces carry their letters as textures, and the first frame
  // that uses them draws the letters, uploads them and compiles their
  // shader: some 60 ms of software rendering. Done once while the page is
  // idle, so that the first solution shown does not stall the page.
  const whenIdle = window.requestIdleCallback || ((work) => setTimeout(work, 200));
  whenIdle(warmUp, { timeout: 500 });
  function warmUp() {
    const warm = new THREE.Scene();
    for (const paint of Object.keys(palette)) {
      for (const material of materialsOf(paint)) {
        if (material.map) renderer.initTexture(material.map);
        warm.add(new THREE.Mesh(warmGeometry, material));
      }
    }
    renderer.compile(warm, camera);
  }

  // Turns the camera by `radians` about the vertical axis.
  function turn(radians) {
    const offset = camera.position.clone().sub(controls.target);
    offset.applyAxisAngle(new THREE.Vector3(0, 1, 0), radians);
    camera.position.copy(controls.target).add(offset);
    controls.update();
  }

  function zoom(factor) {
    const offset = camera.position.clone().sub(controls.target).multiplyScalar(factor);
    camera.position.copy(controls.target).add(offset);
    controls.update();
  }

  function animate(now) {
    if (!drop) return;
    const progress = Math.min(1, (now - drop.start) / dropMilliseconds);
    const height = dropHeight * (1 - progress) ** 2;
    for (const mesh of drop.meshes) mesh.position.y = mesh.userData.restY + height;
    render();
    if (progress < 1) requestAnimationFrame(animate);
    else drop = null;
  }

  return {
    // cubes: [[x, y, z, mark]] of the figure being built.
    showFigure(cubes) {
      drop = null;
      ground.visible = true;
      draw(
        cubes.map(([x, y, z, mark]) => ({
          cell: [x, y, z],
          paint: paintOf(mark),
          letter: mark === plainCube ? null : mark,
        })),
        boundsOfCells(cubes),
      );
    },
    // pieces: { letter: [[x, y, z]...] }; hidden: a Set of letters; placed:
    // the letters put down so far in building order (null: every piece),
    // the last of them coming down when `dropLast`.
    showSolution(pieces, { hidden, exploded, placed, dropLast }) {
      ground.visible = false;
      const bounds = boundsOfCells(Object.values(pieces).flat());
      const cubes = [];
      for (const [letter, cells] of Object.entries(pieces)) {
        const isPlaced = placed === null || placed.includes(letter);
        for (const cell of cells) {
          cubes.push({
            cell,
            paint: letter,
            letter,
            lift: exploded ? (cell[0] - bounds.min[0]) * explodedGap : 0,
            visible: isPlaced && !hidden.has(letter),
          });
        }
      }
      draw(cubes, bounds, exploded ? (bounds.max[0] - bounds.min[0]) * explodedGap : 0);
      drop = null;
      if (dropLast && placed && placed.length) {
        const letter = placed[placed.length - 1];
        const meshes = figure.children.filter((mesh) => mesh.userData.letter === letter);
        for (const mesh of meshes) mesh.userData.restY = mesh.position.y;
        drop = { meshes, start: performance.now() };
        requestAnimationFrame(animate);
      }
    },
    png() {
      render();
      return new Promise((resolve) => canvas.toBlob(resolve, "image/png"));
    },
  };
}

function makeGround() {
  const ground = new THREE.Group();
  const grid = new THREE.GridHelper(12, 12, "#b9b9b0", "#dedbd2");
  ground.add(grid);
  const plane = new THREE.Mesh(
    new THREE.PlaneGeometry(12, 12).rotateX(-Math.PI / 2),
    new THREE.MeshBasicMaterial({ visible: false }),
  );
  ground.add(plane);
  ground.userData.plane = plane;
  return ground;
}

// One mesh's geometry for cubes of one paint: each face that no other of
// these cubes covers, grouped by shade (the materials' order), and for each
// face the cell it belongs to, for picking. A face is two triangles in a
// row of the index, so a ray's triangle k lies on face k >> 1.
function paintGeometry(cubes) {
  const taken = new Set(cubes.map((cube) => `${cube.cell}|${cube.lift || 0}`));
  const positions = [];
  const uvs = [];
  const byShade = [[], [], []];
  const cellsByShade = [[], [], []];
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
      byShade[face.shade].push(first, first + 1, first + 2, first, first + 2, first + 3);
      cellsByShade[face.shade].push(cube.cell);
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
// the piece's letter on it.
function faceMaterial(colour, letter) {
  const size = 64;
  const edge = 2;
  const canvas = document.createElement("canvas");
  canvas.width = canvas.height = size;
  const context = canvas.getContext("2d");
  context.fillStyle = "#444444";
  context.fillRect(0, 0, size, size);
  context.fillStyle = colour;
  context.fillRect(edge, edge, size - 2 * edge, size - 2 * edge);
  if (letter) {
    context.fillStyle = "rgba(0, 0, 0, 0.6)";
    context.font = "bold 26px system-ui, sans-serif";
    context.textAlign = "center";
    context.textBaseline = "middle";
    context.fillText(letter, size / 2, size / 2 + 2);
  }
  const texture = new THREE.CanvasTexture(canvas);
  texture.colorSpace = THREE.SRGBColorSpace;
  texture.anisotropy = 4;
  return new THREE.MeshBasicMaterial({ map: texture });
}
