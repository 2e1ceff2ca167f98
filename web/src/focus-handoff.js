// A control that disables itself (Show solutions once a solution shows,
// Play while playing, Undo at the start of the history...) would drop the
// keyboard's focus to the top of the page. Each control listed here hands
// the focus on instead, to the first of its successors that is enabled and
// shown.
//
// The browser may already have moved the focus to the body by the time the
// control is seen disabled, so the control focused last is remembered.

const shown = (element) => !element.disabled && element.getClientRects().length > 0;

// successors: [[control, [next, next...]], ...]; the list may be a function
// that gives it, for a successor that depends on the screen.
export function handFocusOn(successors) {
  let focusedLast = null;
  document.addEventListener("focusin", (event) => {
    focusedLast = event.target;
  });
  const nextOf = new Map(successors);
  const observer = new MutationObserver((changes) => {
    for (const { target } of changes) {
      if (!target.disabled || focusedLast !== target) continue;
      const active = document.activeElement;
      if (active !== target && active !== document.body && active !== null) continue;
      const successors = nextOf.get(target);
      const next = (typeof successors === "function" ? successors() : successors).find(shown);
      if (next) next.focus();
    }
  });
  for (const [control] of successors) observer.observe(control, { attributes: true, attributeFilter: ["disabled"] });
}
