// The words, titles and file names of a shown solution, all from the same
// two numbers: its place in the list being stepped through (the distinct
// solutions or all of them) and its number in the command line's order,
// the M that `soma solve --show M` and `soma draw --solution M` take. In
// the list of all solutions the two are the same.
//
// shown: { list: "distinct" | "all", place, total, number }, number null
// while the worker has not answered yet.

// "Distinct solution 74 of 240 (solution 85)", as `soma solve --distinct
// --show 74` heads it; "Solution 5 of 71".
export function solutionWords({ list, place, total, number }) {
  if (list === "all") return `Solution ${place} of ${total ?? "…"}`;
  const words = `Distinct solution ${place} of ${total ?? "…"}`;
  return number === null ? words : `${words} (solution ${number})`;
}

// The command that shows the same solution, for the figure's file.
export function commandOf({ number }) {
  return number === null ? "" : `On the command line: soma solve --show ${number}`;
}

// "Solution 85 of cube (distinct solution 74 of 240)", the SVG's title.
export function solutionTitle({ list, place, total, number }, figureName) {
  const of = `Solution ${number} of ${figureName ?? "your figure"}`;
  return list === "all" ? of : `${of} (distinct solution ${place} of ${total})`;
}

// "cube-distinct-74-solution-85.svg", "dog-solution-5.png".
export function solutionFileName({ list, place, number }, base, extension) {
  const distinct = list === "all" ? "" : `-distinct-${place}`;
  return `${base}${distinct}-solution-${number}.${extension}`;
}

// A file name's stem for a figure's name: letters, digits, - and _ only.
export function fileBase(name) {
  const base = (name ?? "").replace(/[^A-Za-z0-9_-]+/g, "-").replace(/^-+|-+$/g, "");
  return base || "figure";
}

// What to say when a link asks for a solution the figure does not have.
export function noSuchSolution({ list, place, total }, figureName) {
  const kind = list === "all" ? "solution" : "distinct solution";
  const many = list === "all" ? (total === 1 ? "solution" : "solutions") : total === 1 ? "distinct solution" : "distinct solutions";
  const figure = figureName ?? "this figure";
  if (total === 0) return `The link asks for ${kind} ${place}, but ${figure} has no solution.`;
  return `The link asks for ${kind} ${place}, but ${figure} has ${total} ${many}: choose one below.`;
}
