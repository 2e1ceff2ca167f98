// The hints speak of the input in use: a mouse (click, Shift+click, the
// wheel) or a finger (tap, pinch). The page starts from what the device's
// main pointer is and follows the last pointer pressed, so a laptop with a
// touch screen says what the hand just used. The choice is the body's
// data-input ("mouse" or "touch"); the style sheet shows the matching hint.

export function followInput(root) {
  const coarse = window.matchMedia("(pointer: coarse)").matches;
  root.dataset.input = coarse ? "touch" : "mouse";
  document.addEventListener(
    "pointerdown",
    (event) => {
      root.dataset.input = event.pointerType === "mouse" ? "mouse" : "touch";
    },
    { capture: true, passive: true },
  );
}
