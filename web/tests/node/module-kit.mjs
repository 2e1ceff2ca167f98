// What the tests of the compiled module share: the module itself, a scratch
// folder for the files they hand the native program, and that program, whose
// answers the module's are held to.
//
// SOMA_CORE names the compiled module, SOMA_CLI the native program,
// SOMA_FIGURES the figure library (the web preset's ctest sets all three).
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before } from "node:test";

export const { SOMA_CORE, SOMA_CLI, SOMA_FIGURES } = process.env;
assert.ok(SOMA_CORE && SOMA_CLI && SOMA_FIGURES, "run these tests with ctest --preset web");
assert.ok(
  existsSync(SOMA_CLI),
  `${SOMA_CLI} is missing: build the native program first (cmake --workflow --preset test)`,
);

// Set by startModule's hooks before the first test runs.
export let core;
export let scratch;

// Loads the module before the file's tests, with a scratch folder named
// after `name` that goes when they end.
export function startModule(name) {
  before(async () => {
    core = await createRequire(import.meta.url)(SOMA_CORE)();
    scratch = mkdtempSync(join(tmpdir(), `soma-${name}-`));
  });
  after(() => rmSync(scratch, { recursive: true, force: true }));
}

// The native program's output; a bad file makes it exit 1, which is an
// answer here like any other.
export function soma(...args) {
  try {
    return execFileSync(SOMA_CLI, args, { encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] });
  } catch (failure) {
    if (failure.status === 1) return failure.stdout;
    throw failure;
  }
}
