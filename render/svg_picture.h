// The picture of a figure or of one of its solutions, as an SVG document.
//
// On the left the figure as it stands; on its right the same cubes with the
// layers lifted apart, bottom layer at the bottom, each on a plate the size
// of the box's footprint, so that every cube, the inner ones included, shows
// at least its top, and shows where in the box it lies.
// A figure of a single layer has no exploded view: it hides no cube. A bare figure is painted in
// one neutral colour; a solution paints each piece in its own colour and
// adds a legend of the letters it uses. Both views stand on one base line, as
// on one table.
#pragma once

#include <string>
#include <vector>

#include "render/isometric_view.h"
#include "render/svg_canvas.h"
#include "soma/piece_cells.h"
#include "structure/picture_file.h"
#include "structure/structure.h"

namespace soma {

struct PictureOptions {
  bool exploded = true;
  bool legend = true;
  // Off when the picture goes into a page that holds the style sheet once.
  bool embedStyle = true;
  std::string title = "SOMA figure";
};

// The figure in the neutral colour.
std::string figurePicture(const Structure& figure, const PictureOptions& options);

// A solution: every filled cell in the colour of the piece whose cells hold
// it (a cell that no piece holds stays neutral).
std::string solutionPicture(const Structure& figure, const PieceCells& solution,
                            const PictureOptions& options);
// The same with each copy of a piece drawn as a piece of its own: its own
// outline and its copy's tone; the legend shows a letter's tones side by side
// before the letter. For one copy of each letter it is the picture above.
std::string solutionPicture(const Structure& figure, const PieceCopies& solution,
                            const PictureOptions& options);

// A figure as its file gives it: neutral, but for the pieces the file places
// itself, each in its colour (with their legend).
std::string markedFigurePicture(const Structure& figure, const FigureMarks& marks,
                                const PictureOptions& options);

// The filled cells as cubes, painted after the solution (neutral for null).
std::vector<PaintedCube> paintCubes(const Structure& figure, const PieceCells* solution);
std::vector<PaintedCube> paintCubes(const Structure& figure, const PieceCopies& solution);

BoxSize boxOf(const Structure& figure);

// The figure as it stands, and beside it (when `exploded`, and the figure has more than one
// layer) its layers lifted apart, with the lattice origin of the whole at originX, originY: the
// body of every picture of a figure, for a page that frames it otherwise (the puzzle's card).
void drawFigureViews(std::span<const PaintedCube> cubes, const BoxSize& box, bool exploded,
                     std::int32_t originX, std::int32_t originY, SvgCanvas& canvas);

// A row of small shapes, each followed by its caption, from (left, top): a
// piece's own shape in its colour for a piece letter (once in each of its
// first `tones` tones), one cube for the neutral paint.
struct LegendEntry {
  Paint paint = neutralPaint;
  std::string caption;
  Tone tones = 1;
};
void drawLegend(const std::vector<LegendEntry>& entries, std::int32_t left, std::int32_t top,
                SvgCanvas& canvas);

// The distinct paints of the cubes, in the order of first use.
std::string paintsOf(std::span<const PaintedCube> cubes);
// How many tones the cubes use (1 when no piece has a second copy).
Tone tonesOf(std::span<const PaintedCube> cubes);

}  // namespace soma
