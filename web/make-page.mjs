// Makes the one self-contained soma.html: the page's template (index.html)
// with its style sheet and its script inlined, the script carrying the
// worker's source, and the worker carrying the WebAssembly module (inlined
// in soma_core.js) and the figure library, each figure with its verdict and
// small picture made by that module here.
//
// A page opened from disk may not load a module script, a worker or a
// WebAssembly file from a neighbouring file, but it may start a worker from
// a Blob of text it holds: so everything is text inside the one file, and
// the page asks for nothing over the network.
//
//   node make-page.mjs --core soma_core.js --page web/ --figures figures/ \
//                      --out soma.html [--depfile soma.html.d] [--worker-out worker.js]
import { readdirSync, readFileSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join, relative, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { parseArgs } from "node:util";

import { libraryEntries } from "./src/worker-answers.js";

const here = dirname(fileURLToPath(import.meta.url));
const { build, transform } = await import(join(here, "node_modules", "esbuild", "lib", "main.js"));

const { values: options } = parseArgs({
  options: {
    core: { type: "string" },
    page: { type: "string" },
    figures: { type: "string" },
    out: { type: "string" },
    depfile: { type: "string" },
    // The worker's bundle on its own too, for the benchmarks.
    "worker-out": { type: "string" },
  },
});
for (const name of ["core", "page", "figures", "out"]) {
  if (!options[name]) throw new Error(`make-page: --${name} is needed`);
}
const pageDir = resolve(options.page);

// Every figure file of the library, by name, as the command line lists them.
function libraryFigures(folder) {
  return readdirSync(folder)
    .filter((file) => file.endsWith(".txt"))
    .sort()
    .map((file) => ({ name: file.slice(0, -4), text: readFileSync(join(folder, file), "utf8") }));
}

// Modules that exist only at build time: the compiled module, the library,
// the worker's bundled source.
function virtualModules(modules) {
  return {
    name: "virtual-modules",
    setup(builder) {
      const names = new RegExp(`^(${Object.keys(modules).join("|")})$`);
      builder.onResolve({ filter: names }, (args) => ({ path: args.path, namespace: "virtual" }));
      builder.onLoad({ filter: /.*/, namespace: "virtual" }, (args) => modules[args.path]());
    },
  };
}

const inputs = new Set();
function noteInputs(result) {
  for (const input of Object.keys(result.metafile.inputs)) {
    if (!input.startsWith("virtual:")) inputs.add(resolve(input));
  }
}

// The worker is a classic script (a Blob worker of type module would do
// too, but a classic one runs everywhere); the page's script is a module, so
// it may await at its top level, and runs inline from file:// as well.
async function bundle(entry, format, modules) {
  const result = await build({
    entryPoints: [join(pageDir, entry)],
    bundle: true,
    format,
    platform: "browser",
    target: "es2022",
    minify: true,
    write: false,
    metafile: true,
    logLevel: "warning",
    // The compiled module also runs under node (its tests), where it loads
    // these; in a browser those branches never run.
    external: ["fs", "path", "crypto", "ws", "worker_threads"],
    plugins: [virtualModules(modules)],
  });
  noteInputs(result);
  return result.outputFiles[0].text;
}

// The library's entries are made here, by the module the page carries, so
// the worker answers `library` without counting anything.
const figures = libraryFigures(options.figures);
const createSomaCore = createRequire(import.meta.url)(resolve(options.core));
const library = libraryEntries(await createSomaCore(), figures);
const workerSource = await bundle("src/worker.js", "iife", {
  "soma-core": () => ({
    contents: readFileSync(options.core, "utf8"),
    loader: "js",
    resolveDir: dirname(resolve(options.core)),
  }),
  "soma-library": () => ({ contents: JSON.stringify(library), loader: "json" }),
});
if (options["worker-out"]) writeFileSync(options["worker-out"], workerSource);
const pageScript = await bundle("src/main.js", "esm", {
  "soma-worker-source": () => ({ contents: workerSource, loader: "text" }),
});

const stylePath = join(pageDir, "style.css");
inputs.add(stylePath);
const style = (await transform(readFileSync(stylePath, "utf8"), { loader: "css", minify: true }))
  .code;

const templatePath = join(pageDir, "index.html");
inputs.add(templatePath);
const template = readFileSync(templatePath, "utf8");

// Inside a <script> element only "</script" (in any case) ends it early, and
// "<!--" could open a comment state; both are written with an escaped
// slash or bracket, which a string, a template or a regular expression
// reads as the same text.
function inlineScript(source) {
  return source.replace(/<\/(script)/gi, "<\\/$1").replace(/<!--/g, "<\\!--");
}

function replaceOnce(text, pattern, replacement, what) {
  if (!pattern.test(text)) throw new Error(`make-page: index.html has no ${what}`);
  return text.replace(pattern, () => replacement);
}

let page = replaceOnce(
  template,
  /<link rel="stylesheet" href="style\.css">/,
  `<style>${style}</style>`,
  '<link rel="stylesheet" href="style.css">',
);
page = replaceOnce(
  page,
  /<script type="module" src="src\/main\.js"><\/script>/,
  `<script type="module">${inlineScript(pageScript)}</script>`,
  '<script type="module" src="src/main.js"></script>',
);
writeFileSync(options.out, page);

// Make's depfile: the page depends on every file the bundler read.
if (options.depfile) {
  inputs.add(resolve(options.core));
  // The folder too: a figure added to it changes the library.
  inputs.add(resolve(options.figures));
  for (const figure of figures) inputs.add(resolve(options.figures, `${figure.name}.txt`));
  const escape = (path) => path.replace(/ /g, "\\ ");
  const list = [...inputs].sort().map(escape).join(" \\\n  ");
  writeFileSync(options.depfile, `${escape(resolve(options.out))}: \\\n  ${list}\n`);
}
console.log(
  `soma.html: ${(Buffer.byteLength(page) / 1024).toFixed(0)} KiB (${relative(process.cwd(), options.out)})`,
);
