// The texts built into the page's module when it is compiled (embed-texts.cmake writes their
// definitions): the catalogue of known figures, catalogue/catalogue.txt, that the page names a
// figure from, and the census's figures with one solution that "Give me a puzzle" opens,
// web/puzzles.txt, made by scripts/select-puzzles.mjs. Both are in the catalogue's format
// (answer/figure_catalogue.h).
#pragma once

#include <string_view>

namespace soma::web {

extern const std::string_view pageCatalogueText;
extern const std::string_view pagePuzzlesText;

}  // namespace soma::web
