// Where the 3D view's camera looks from: the named views, the keyboard's
// turns and tilts, and the framing of a figure when it is opened.
//
// The camera moves only when the person asks (a drag, a key, the wheel, a
// view button) or when another figure is opened; an edit of the figure
// leaves it where it is, so the cube a click added stays under the pointer.

import * as THREE from "three";

const keyTurn = Math.PI / 12;
const keyTilt = Math.PI / 24;
const keyZoom = 1.15;
// The camera may go under the floor (which hides nothing: it is drawn as
// lines), to reach a bottom face, as a person lifts a model to look under
// it.
export const lowestView = Math.PI - 0.05;
const highestView = 1e-3;

// Directions as polar angle from straight above and azimuth about the
// vertical (0: from the front, the rows' side nearest the viewer). The
// pictures look from the front and the right at an isometric angle: the
// three axes equally foreshortened. A figure opens seen from a little
// more to the front and higher, where more of a solution's inner pieces
// show between the others.
export const views = {
  front: { phi: (80 * Math.PI) / 180, theta: 0 },
  top: { phi: highestView, theta: 0 },
  pictures: { phi: Math.acos(1 / Math.sqrt(3)), theta: Math.PI / 4 },
  opening: { phi: (62 * Math.PI) / 180, theta: (26 * Math.PI) / 180 },
};

// The distance at which a figure of `size` cells fills the view, with room
// under it for the buttons laid over the view's bottom edge; the camera
// looks a little below the figure's middle, so that the figure stands in
// the upper part of the view.
function framingDistance(size) {
  return Math.max(3, size) * 3.6;
}
const framingDrop = 0.1;

export function createCameraMoves(camera, controls) {
  controls.minPolarAngle = highestView;
  controls.maxPolarAngle = lowestView;

  function offset() {
    return camera.position.clone().sub(controls.target);
  }

  function place(spherical) {
    spherical.makeSafe();
    spherical.phi = Math.min(lowestView, Math.max(highestView, spherical.phi));
    camera.position.copy(controls.target).add(new THREE.Vector3().setFromSpherical(spherical));
    controls.update();
  }

  function turn(radians) {
    const spherical = new THREE.Spherical().setFromVector3(offset());
    spherical.theta += radians;
    place(spherical);
  }

  function tilt(radians) {
    const spherical = new THREE.Spherical().setFromVector3(offset());
    spherical.phi += radians;
    place(spherical);
  }

  function zoom(factor) {
    const spherical = new THREE.Spherical().setFromVector3(offset());
    spherical.radius = Math.min(controls.maxDistance, Math.max(controls.minDistance, spherical.radius * factor));
    place(spherical);
  }

  // Looks from the named view at the same distance.
  function look(name) {
    const { phi, theta } = views[name];
    place(new THREE.Spherical(offset().length(), phi, theta));
  }

  // Frames the box `bounds` (three.js corners `min` and `max`) from the
  // opening view, or from where the camera looks when `keepDirection`.
  function frame({ min, max }, keepDirection = false) {
    const size = Math.max(max.x - min.x, max.y - min.y, max.z - min.z);
    const { phi, theta } = keepDirection ? new THREE.Spherical().setFromVector3(offset()) : views.opening;
    controls.target.copy(min).add(max).multiplyScalar(0.5);
    controls.target.y -= framingDrop * Math.max(3, size);
    place(new THREE.Spherical(framingDistance(size), phi, theta));
  }

  // With the view focused: the left and right arrows turn it, up and down
  // tilt it (up looks more from above), + and - zoom, Home resets.
  function onKey(event, reset) {
    const moves = {
      ArrowLeft: () => turn(-keyTurn),
      ArrowRight: () => turn(keyTurn),
      ArrowUp: () => tilt(-keyTilt),
      ArrowDown: () => tilt(keyTilt),
      "+": () => zoom(1 / keyZoom),
      "=": () => zoom(1 / keyZoom),
      "-": () => zoom(keyZoom),
      Home: reset,
    };
    if (!(event.key in moves) || event.altKey || event.ctrlKey || event.metaKey) return false;
    moves[event.key]();
    return true;
  }

  // The azimuth in quarter turns, 0 to 3, for the letters on top faces.
  function quarter() {
    const { x, z } = offset();
    return ((Math.round(Math.atan2(x, z) / (Math.PI / 2)) % 4) + 4) % 4;
  }

  return { turn, tilt, zoom, look, frame, onKey, quarter };
}

// The buttons beside the view (in the view's container): each button's
// data-view names a view, or "reset" for the figure's opening frame.
export function bindViewButtons(container, { look, reset }) {
  for (const button of container.querySelectorAll("button[data-view]")) {
    button.addEventListener("click", () => {
      if (button.dataset.view === "reset") reset();
      else look(button.dataset.view);
    });
  }
}
