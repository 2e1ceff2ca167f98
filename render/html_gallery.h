// A page of pictures: the figure, its counts, and one picture per solution,
// as one self-contained HTML file.
//
// Everything is inline (the pictures are SVG elements of the page, the one
// style sheet sits in its head): the page fetches nothing and needs no
// script, so it opens the same from a mail attachment as from a disk. It is
// written as it goes, one solution at a time, so a long gallery never has to
// be held in memory as a whole. The page is also well-formed XML (empty
// elements closed, every name escaped), so that XML tools can read it and
// the SVG inside it is the same text as in a picture file.
//
//   GalleryWriter page(out, figure, "figures/cube.txt", "11520 solutions");
//   page.add("Solution 1", solution1);
//   ...
//   page.finish();
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "render/palette.h"
#include "soma/piece_cells.h"
#include "structure/structure.h"

namespace soma {

class GalleryWriter {
 public:
  // Writes the head, the heading (`name`), the counts line and the figure's
  // own picture with the legend of the piece colours. The style sheet holds
  // the first `tones` tones of every colour: as many as the set has copies
  // of one piece.
  GalleryWriter(std::ostream& out, const Structure& figure, std::string_view name,
                std::string_view counts, Tone tones = 1);
  GalleryWriter(const GalleryWriter&) = delete;
  GalleryWriter& operator=(const GalleryWriter&) = delete;

  // One solution's picture under its caption ("Solution 3", "Distinct
  // solution 2 (solution 7)").
  void add(std::string_view caption, const PieceCells& solution);
  void add(std::string_view caption, const PieceCopies& solution);

  // Closes the page; nothing may be added after.
  void finish();

  std::size_t pictureCount() const { return pictures_; }

 private:
  std::ostream& out_;
  Structure figure_;
  std::size_t pictures_ = 0;
};

}  // namespace soma
