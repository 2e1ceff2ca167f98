// What the page keeps in storage, under node with a storage of its own: a
// tab's history comes back as it was kept, a damaged store gives nothing
// the page would show by mistake, and My figures keeps at most its number.
import assert from "node:assert/strict";
import { test } from "node:test";

import { forgetFigure, keepFigure, keepTab, keptFigures, mostKept, restoredTab } from "../../src/keeping.js";
import { emptyState, pushed, startHistory, withChanges, withCube } from "../../src/state.js";

function memoryStorage(items = {}) {
  const map = new Map(Object.entries(items));
  return {
    getItem: (key) => (map.has(key) ? map.get(key) : null),
    setItem: (key, value) => void map.set(key, String(value)),
    map,
  };
}

test("a tab's history comes back with its figures, names and list", () => {
  const storage = memoryStorage();
  const first = withChanges(withCube(emptyState(), [0, 0, 0]), { name: "start" });
  const second = withCube(first, [0, 0, 1], "T");
  let history = pushed(pushed(startHistory(emptyState()), first), second);
  history = { ...history, present: withChanges(history.present, { list: "all" }) };
  keepTab(storage, history);
  const back = restoredTab(storage);
  assert.deepEqual(back.past.map((state) => [state.cubes, state.name]), [[{}, null], [first.cubes, "start"]]);
  assert.deepEqual(back.present.cubes, { "0,0,0": "#", "0,0,1": "T" });
  assert.equal(back.present.name, null);
  assert.equal(back.present.list, "all");
  assert.deepEqual(back.future, []);
});

test("a damaged store gives no history, or only its well-formed cubes", () => {
  const cases = [
    ["no store", undefined, null],
    ["not JSON", "{cubes:", null],
    ["no present", JSON.stringify({ past: [] }), null],
    ["cubes that are no object", JSON.stringify({ present: { cubes: 3 } }), null],
  ];
  for (const [name, text, expected] of cases) {
    const storage = memoryStorage(text === undefined ? {} : { "soma-tab": text });
    assert.equal(restoredTab(storage), expected, name);
  }
  const odd = memoryStorage({
    "soma-tab": JSON.stringify({ present: { cubes: { "0,0,0": "#", "1,x,0": "#", "0,0,1": "TT", "0,0,2": 5 }, list: "some" }, past: "no" }),
  });
  const back = restoredTab(odd);
  assert.deepEqual(back.present.cubes, { "0,0,0": "#" });
  assert.equal(back.present.list, "distinct");
  assert.deepEqual(back.past, []);
});

test("a storage that refuses keeps nothing and the page goes on", () => {
  const refusing = { getItem: () => null, setItem: () => { throw new Error("quota"); } };
  assert.doesNotThrow(() => keepTab(refusing, startHistory(emptyState())));
  assert.equal(keepFigure(refusing, { name: "a", text: "x", unfinished: true }), false);
});

test("My figures keeps a name once, at most its number of figures, and forgets by name", () => {
  const storage = memoryStorage();
  for (let k = 0; k < mostKept; ++k) assert.ok(keepFigure(storage, { name: `figure ${k}`, text: `text ${k}`, unfinished: false }));
  assert.equal(keepFigure(storage, { name: "one more", text: "t", unfinished: false }), false, "full");
  assert.ok(keepFigure(storage, { name: "figure 3", text: "new text", unfinished: true }), "a name kept again replaces it");
  const kept = keptFigures(storage);
  assert.equal(kept.length, mostKept);
  assert.deepEqual(kept.at(-1), { name: "figure 3", text: "new text", unfinished: true });
  forgetFigure(storage, "figure 0");
  assert.deepEqual(keptFigures(storage).map((entry) => entry.name).slice(0, 2), ["figure 1", "figure 2"]);
  storage.setItem("soma-my-figures", JSON.stringify([{ name: "" , text: "a" }, { name: "ok", text: 3 }, null, { name: "fine", text: "t" }]));
  assert.deepEqual(keptFigures(storage), [{ name: "fine", text: "t", unfinished: false }]);
});
