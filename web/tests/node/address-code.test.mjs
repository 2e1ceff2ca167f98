// A figure's code in the address, under node: #code=CODE and a hash of one word give the text
// for the C++ reader (which reads a code as `soma convert` does), and nothing else is taken for
// a word.
import assert from "node:assert/strict";
import { test } from "node:test";

import { addressWord, readAddress } from "../../src/address.js";

test("#code= gives its code as the figure's text, and #figure= wins over it", () => {
  assert.equal(readAddress("#code=v1-c-2x4x5-rzf9szf9").figure, "v1-c-2x4x5-rzf9szf9");
  assert.equal(readAddress("#code=v1-c-2x4x5-rzf9szf9&name=dog").name, "dog");
  assert.equal(readAddress("#figure=1,2,3&code=v1-c-2x4x5-rzf9szf9").figure, "1,2,3");
});

test("a hash of one word is that word; fields, flags and an empty hash are none", () => {
  const cases = [
    ["#v1-c-2x4x5-szf9rzf9", "v1-c-2x4x5-szf9rzf9"],
    ["#open-title", "open-title"],
    ["#v1%2Da", "v1-a"],
    ["", null],
    ["#", null],
    ["#play", null],
    ["#figure=x", null],
    ["#a&b", null],
  ];
  for (const [hash, word] of cases) assert.equal(addressWord(hash), word, hash);
  assert.throws(() => addressWord("#%zz"), URIError);
});
