// Which figure a read figure is: its code and symmetries (soma/figure_code.h), its name when
// the catalogue knows it or its mirror image, and how two read figures stand to each other.
// Every face asks this one place, so that the command line and the page name a figure alike.
//
//   FigureIdentity dog = identifyFigure(read.figure, read.origin, catalogue);
//   dog.match == CatalogueMatch::Turned;   // figures/dog.txt is a turned copy of the entry
//   dog.known.front().name == "dog";
//
// The identity is the shape's: pieces a file places beforehand are no part of it, so that a
// puzzle made of a figure is found under the figure's name.
#pragma once

#include <string>
#include <vector>

#include "answer/figure_catalogue.h"
#include "soma/figure_code.h"
#include "structure/cube_box.h"
#include "structure/structure.h"

namespace soma {

// How a figure stands to the catalogue's entry, which holds the canonical placing.
enum class CatalogueMatch {
  None,      // neither it nor its mirror image is in the catalogue
  Same,      // its code is there, and it is in the canonical placing (at most moved)
  Turned,    // its code is there, and a turn other than none puts it in the canonical placing
  Mirrored,  // only its mirror image's code is there: it is the entry's mirror image
};

struct FigureIdentity {
  Structure figure;     // as read, in its smallest box
  CubePosition origin;  // where that box starts in the file's own coordinates
  CanonicalForm form;
  std::string code;
  std::string mirrorCode;     // the same as code when the figure is its own mirror image
  std::string symmetryClass;  // symmetryClassOf(form.symmetries)
  CatalogueMatch match = CatalogueMatch::None;
  // The entries of the code, or of the mirror code when Mirrored: the library's names first,
  // then the others, each part in the order of the names.
  std::vector<CatalogueEntry> known;
};

// `figure` must have a cube.
FigureIdentity identifyFigure(const Structure& figure, CubePosition origin,
                              const FigureCatalogue& catalogue);

// How a figure stands to another: the same cubes at the same place, moved (the same cubes
// elsewhere), turned (and maybe moved), mirrored (its mirror image turned and maybe moved:
// never said of a figure that is its own mirror image, which is turned instead), or another
// figure.
enum class FigureRelation { Same, Moved, Turned, Mirrored, Other };

FigureRelation relationOf(const FigureIdentity& figure, const FigureIdentity& reference);

// Figures that are the same up to turns and mirrors share this key: the lesser of the two
// codes of the pair.
const std::string& groupKeyOf(const FigureIdentity& figure);

}  // namespace soma
