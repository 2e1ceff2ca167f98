// The solutions panel: which solution is shown, the legend that hides
// pieces, the exploded view, the building steps and the layered text.
//
// Everything it shows of a solution comes from the worker: the cells of each
// piece, the building order with what each piece rests on ("hold it" when it
// rests on nothing), the layered text as `soma solve` prints it and the SVG
// picture. Answers are kept per figure, list and number, so stepping back
// and forth or hiding a piece asks nothing again.

import { noSuchSolution, solutionWords, commandOf } from "./solution-words.js";
import { cubeList, figureOf, withChanges } from "./state.js";

const stepMilliseconds = 1100;

// onShown() when Show solutions is pressed (the page brings the view into
// sight on a small screen).
export function createSolutionsPanel({
  worker,
  scene,
  letters,
  palette,
  drawFigure,
  change,
  current,
  onShown = () => {},
  onBack = () => {},
}) {
  const byId = (id) => document.getElementById(id);
  const ui = {
    list: byId("solution-list"),
    show: byId("show-solution"),
    back: byId("show-figure"),
    previous: byId("previous-solution"),
    next: byId("next-solution"),
    number: byId("solution-number"),
    command: byId("solution-command"),
    missing: byId("solution-missing"),
    legend: byId("legend"),
    exploded: byId("exploded"),
    stepBack: byId("steps-back"),
    play: byId("steps-play"),
    pause: byId("steps-pause"),
    step: byId("steps-step"),
    note: byId("step-note"),
    text: byId("solution-text"),
  };
  const answers = new Map();
  let shown = null; // the answer drawn last
  let dropNext = false; // whether the next drawing brings the last piece down
  let playing = null;
  let total = null;
  let counts = null; // { solutions, distinct } of the verdict

  const checkboxes = new Map(
    letters.map((letter) => {
      const label = document.createElement("label");
      label.className = "legend-entry";
      const box = document.createElement("input");
      box.type = "checkbox";
      box.checked = true;
      box.setAttribute("aria-label", `Show piece ${letter}`);
      const swatch = document.createElement("span");
      swatch.className = "swatch";
      swatch.style.background = palette[letter].top;
      swatch.style.borderColor = palette[letter].right;
      swatch.textContent = letter;
      label.append(box, swatch);
      ui.legend.append(label);
      box.addEventListener("change", () => {
        const state = current();
        const hidden = new Set(state.hidden);
        if (box.checked) hidden.delete(letter);
        else hidden.add(letter);
        change(withChanges(state, { hidden: Object.freeze([...hidden]) }));
      });
      return [letter, box];
    }),
  );

  function choose(solution) {
    stop();
    change(withChanges(current(), { solution, step: null }));
  }

  function move(by) {
    const state = current();
    if (state.solution === null || !total) return;
    choose(((state.solution - 1 + by + total) % total) + 1);
  }

  function setStep(step, dropping) {
    const state = current();
    if (state.solution === null) return;
    dropNext = dropping;
    change(withChanges(state, { step }));
  }

  function stepsCount() {
    return shown ? shown.answer.steps.length : 0;
  }

  function forward() {
    const state = current();
    const last = stepsCount();
    const step = state.step === null ? 1 : Math.min(last, state.step + 1);
    setStep(step, true);
    return step < last;
  }

  function stop() {
    if (playing) clearInterval(playing);
    playing = null;
    drawStepControls(current());
  }

  // Play, Next step and Step back are enabled only when they have something
  // to do: a solution drawn, and a step after (or before) the one shown.
  function drawStepControls(state) {
    const steps = state.solution !== null && shown !== null ? stepsCount() : 0;
    const step = state.step;
    ui.play.disabled = steps === 0 || playing !== null;
    ui.pause.disabled = playing === null;
    ui.step.disabled = steps === 0 || (step !== null && step >= steps);
    ui.stepBack.disabled = steps === 0 || step === 0;
  }

  ui.list.addEventListener("change", () => {
    stop();
    const state = current();
    change(withChanges(state, { list: ui.list.value, solution: state.solution === null ? null : 1, step: null }));
  });
  ui.show.addEventListener("click", () => {
    choose(current().solution ?? 1);
    onShown();
  });
  ui.back.addEventListener("click", () => {
    choose(null);
    onBack();
  });
  ui.previous.addEventListener("click", () => move(-1));
  ui.next.addEventListener("click", () => move(1));
  ui.exploded.addEventListener("change", () => change(withChanges(current(), { exploded: ui.exploded.checked })));
  ui.stepBack.addEventListener("click", () => {
    stop();
    const state = current();
    if (state.solution === null) return;
    const step = state.step === null ? stepsCount() - 1 : Math.max(0, state.step - 1);
    setStep(step, false);
  });
  ui.step.addEventListener("click", () => {
    stop();
    forward();
  });
  ui.play.addEventListener("click", () => {
    const state = current();
    if (state.solution === null) return;
    stop();
    if (state.step === null || state.step >= stepsCount()) setStep(0, false);
    playing = setInterval(() => {
      if (!forward()) stop();
    }, stepMilliseconds);
    drawStepControls(current());
    forward();
  });
  ui.pause.addEventListener("click", stop);
  document.addEventListener("keydown", (event) => {
    if (event.key !== "ArrowLeft" && event.key !== "ArrowRight") return;
    if (event.altKey || event.ctrlKey || event.metaKey) return;
    if (event.target.closest("input, select, textarea, [role=grid]")) return;
    if (current().solution === null) return;
    event.preventDefault();
    move(event.key === "ArrowLeft" ? -1 : 1);
  });
  stop();

  function answerKey(state) {
    return `${JSON.stringify(cubeList(state))}|${state.list}|${state.solution}`;
  }

  async function fetchSolution(state) {
    const key = answerKey(state);
    if (answers.has(key)) return answers.get(key);
    const answer = await worker.ask("solution", {
      ...figureOf(state),
      which: state.list,
      index: state.solution - 1,
    });
    if (!answer) return null;
    if (answer.error !== undefined || !answer.solution) return { error: answer.error ?? "This figure has no solution." };
    answers.set(key, answer.solution);
    return answer.solution;
  }

  // The place and number of the solution shown, with the counts, for its
  // words, title and file names (solution-words.js).
  function numbersOf(state) {
    const answered = shown !== null && shown.key === answerKey(state);
    return {
      list: state.list,
      place: state.solution,
      total,
      number: state.list === "all" ? state.solution : answered ? shown.answer.number : null,
    };
  }

  function drawNumbers(state) {
    const numbers = numbersOf(state);
    ui.number.textContent = solutionWords(numbers);
    ui.command.textContent = commandOf(numbers);
  }

  function drawControls(state, verdict) {
    counts = verdict && typeof verdict.solutions === "number" ? verdict : null;
    total = counts ? (state.list === "all" ? counts.solutions : counts.distinct) : null;
    const solvable = Boolean(total);
    const onSolution = state.solution !== null;
    ui.list.value = state.list;
    ui.show.disabled = !solvable || onSolution;
    ui.back.disabled = !onSolution;
    ui.previous.disabled = !onSolution || !solvable;
    ui.next.disabled = !onSolution || !solvable;
    drawStepControls(state);
    ui.exploded.checked = state.exploded;
    ui.legend.disabled = !onSolution;
    for (const [letter, box] of checkboxes) box.checked = !state.hidden.includes(letter);
    const kind = state.list === "all" ? "solution" : "distinct solution";
    const many = state.list === "all" ? "solutions" : "distinct solutions";
    if (onSolution) {
      drawNumbers(state);
    } else {
      ui.number.textContent = solvable ? `${total} ${total === 1 ? kind : many} to see` : "No solution to show";
      ui.command.textContent = "";
    }
  }

  function drawSolution(state, answer) {
    const placed = state.step === null ? null : answer.steps.slice(0, state.step).map((step) => step.letter);
    const drop = dropNext && shown !== null && shown.answer === answer;
    dropNext = false;
    scene.showSolution(answer.pieces, {
      hidden: new Set(state.hidden),
      exploded: state.exploded,
      placed,
      dropLast: drop,
      steps: answer.steps,
      given: Object.keys(figureOf(state).marks),
    });
    shown = { answer, key: answerKey(state) };
    ui.text.textContent = answer.text;
    ui.note.textContent = noteOf(state.step, answer.steps);
    drawNumbers(state);
    drawStepControls(state);
  }

  return {
    // Draws the panel and the 3D view for `state`; `verdict` is the
    // worker's verdict of its figure, or null while it is counted.
    async show(state, verdict) {
      if (state.solution !== null && verdict && typeof verdict.solutions === "number") {
        const listed = state.list === "all" ? verdict.solutions : verdict.distinct;
        if (state.solution > listed) {
          // A link that asks for a solution beyond the list: say so beside
          // the list and show the figure.
          ui.missing.textContent = noSuchSolution({ list: state.list, place: state.solution, total: listed }, state.name);
          ui.missing.hidden = false;
          change(withChanges(state, { solution: null, step: null }));
          return;
        }
      }
      if (state.solution !== null) ui.missing.hidden = true;
      drawControls(state, verdict);
      if (state.solution === null) {
        stop();
        shown = null;
        ui.text.textContent = "";
        ui.note.textContent = "";
        drawFigure(state);
        return;
      }
      const answer = await fetchSolution(state);
      if (current() !== state && answerKey(current()) !== answerKey(state)) return;
      if (!answer) return;
      if (answer.error !== undefined) {
        ui.number.textContent = answer.error;
        drawFigure(state);
        return;
      }
      drawSolution(current(), answer);
    },
    // The numbers of the solution shown, or null on the figure.
    numbers() {
      const state = current();
      return state.solution === null ? null : numbersOf(state);
    },
    // Another figure: what was said about the last one's solutions goes.
    forgetNotes() {
      ui.missing.hidden = true;
    },
  };
}

function noteOf(step, steps) {
  if (step === null) return "";
  if (step === 0) return `Step 0 of ${steps.length}: nothing placed yet`;
  const { letter, support } = steps[step - 1];
  return `Step ${step} of ${steps.length}: piece ${letter}, ${support}`;
}
