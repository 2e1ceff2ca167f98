// What the program says of a figure's identity, in words every face shares: the command line
// prints them after "NAME: ", one figure a line, fields apart by "; " for `cut -d';'`:
//
//   known as cube, 11520 solutions, 240 distinct; v1-a-3x3x3-zzzzzr; box 3x3x3;
//       24 turns, 24 mirrors (Oh: the symmetries of a cube); its own mirror image
//   known as dog (turned), 71 solutions, 71 distinct; v1-c-...; box 4x2x5;
//       1 turn, no mirror (C1: no symmetry); chiral, its mirror image v1-c-...
//   not in the catalogue; v1-c-...; ...
//
// (each one line). The box is the figure's as read, x by y by z.
#pragma once

#include <string>
#include <string_view>

#include "answer/figure_identity.h"

namespace soma {

// The point group's symbol in words: "Cs" -> "one mirror plane".
std::string symmetryClassWords(std::string_view symbol);

// "known as dog (turned), 71 solutions, 71 distinct", "not in the catalogue", or, when no
// catalogue was read, "no catalogue".
std::string catalogueText(const FigureIdentity& identity, bool catalogueRead = true);

// What the page says of the figure being built: "this is the dog", "this is the dog, turned",
// "this is the dog, mirrored", or "not in the catalogue" (the same lookup as catalogueText).
std::string knownFigureText(const FigureIdentity& identity);

// "1 turn, no mirror (C1: no symmetry)".
std::string symmetryText(const FigureIdentity& identity);

// The whole line after "NAME: ".
std::string identityText(const FigureIdentity& identity, bool catalogueRead = true);

// "same", "moved", "turned", "mirrored", "other": the word for JSON and for the text of a group.
std::string_view relationName(FigureRelation relation);
std::string_view matchName(CatalogueMatch match);

}  // namespace soma
