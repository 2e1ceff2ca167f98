/*
 * Puts a figure's identity into short English phrases and joins them into one line. identityText
 * is the widest of them: it strings together the catalogue phrase, the code, the box and the
 * symmetry phrase, then says whether the mirror image differs. knownFigureText words the same
 * catalogue match as a sentence of its own. Nothing is looked up or computed here beyond the
 * wording; matches, counts and codes come ready in the FigureIdentity.
 */
#include "render/identity_text.h"

#include <array>
#include <utility>

namespace soma {
namespace {

// Both views point at string literals, so they stay valid for the whole run.
struct ClassWords {
  std::string_view symbol;
  std::string_view words;
};

// Every point group an axis isometry group can be, in the words of its axes and planes.
constexpr std::array<ClassWords, 25> classWords{{
    {"C1", "no symmetry"},
    {"Ci", "a centre of symmetry"},
    {"Cs", "one mirror plane"},
    {"C2", "one half-turn axis"},
    {"C2h", "a half-turn axis, a mirror plane across it and a centre"},
    {"C2v", "a half-turn axis in two mirror planes"},
    {"C3", "one third-turn axis"},
    {"C3v", "a third-turn axis in three mirror planes"},
    {"S4", "a quarter turn and mirror across its axis, as one motion"},
    {"S6", "a third-turn axis and a centre"},
    {"C4", "one quarter-turn axis"},
    {"C4h", "a quarter-turn axis, a mirror plane across it and a centre"},
    {"C4v", "a quarter-turn axis in four mirror planes"},
    {"D2", "three half-turn axes"},
    {"D2d", "three half-turn axes and two mirror planes between two of them"},
    {"D2h", "three half-turn axes, three mirror planes and a centre"},
    {"D3", "a third-turn axis and three half-turn axes"},
    {"D3d", "a third-turn axis, three half-turn axes, three mirror planes and a centre"},
    {"D4", "a quarter-turn axis and four half-turn axes"},
    {"D4h", "a quarter-turn axis, four half-turn axes, five mirror planes and a centre"},
    {"T", "the turns of a tetrahedron"},
    {"Td", "the symmetries of a tetrahedron"},
    {"Th", "the turns of a tetrahedron and a centre"},
    {"O", "the turns of a cube"},
    {"Oh", "the symmetries of a cube"},
}};

// Only 1 takes the singular, so 0 gives "0 solutions".
std::string counted(std::uint64_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// Joins the names with commas and a final "and": of three names, the second follows ", " and the
// third, where i + 1 equals the size, follows " and ", giving "a, b and c". One name stands alone.
std::string namesText(const FigureIdentity& identity) {
  std::string names;
  for (std::size_t i = 0; i < identity.known.size(); ++i) {
    names += i == 0 ? "" : i + 1 == identity.known.size() ? " and " : ", ";
    names += identity.known[i].name;
  }
  return names;
}

std::string boxText(const Structure& figure) {
  return std::to_string(figure.dimX()) + "x" + std::to_string(figure.dimY()) + "x" +
         std::to_string(figure.dimZ());
}

}  // namespace

// The match is exact, case included. A symbol missing from the table comes back unchanged, so
// symmetryText would then show it on both sides of the colon.
std::string symmetryClassWords(std::string_view symbol) {
  for (const ClassWords& entry : classWords) {
    if (entry.symbol == symbol) {
      return std::string(entry.words);
    }
  }
  return std::string(symbol);
}

// The flag is tested first, so that an unread catalogue isn't reported as a figure it lacks.
std::string catalogueText(const FigureIdentity& identity, bool catalogueRead) {
  if (!catalogueRead) {
    return "no catalogue";
  }
  if (identity.match == CatalogueMatch::None) {
    return "not in the catalogue";
  }
  // Any match but None must come with at least one known entry. The counts below are taken from
  // the first entry, while the names list them all.
  const CatalogueEntry& entry = identity.known.front();
  std::string text = "known as " + namesText(identity);
  if (identity.match != CatalogueMatch::Same) {
    text += " (" + std::string(matchName(identity.match)) + ")";
  }
  return text + ", " + counted(entry.solutions, "solution", "solutions") + ", " +
         std::to_string(entry.distinct) + " distinct";
}

// Takes no flag for an unread catalogue: a match of None gives the same words whatever its cause.
std::string knownFigureText(const FigureIdentity& identity) {
  if (identity.match == CatalogueMatch::None) {
    return "not in the catalogue";
  }
  std::string text = "this is the " + namesText(identity);
  if (identity.match != CatalogueMatch::Same) {
    text += ", " + std::string(matchName(identity.match));
  }
  return text;
}

std::string symmetryText(const FigureIdentity& identity) {
  const CanonicalForm& form = identity.form;
  // With 1 turn, 0 mirrors and class C1 this reads "1 turn, no mirror (C1: no symmetry)"; the
  // mirrors need their own case, as counted would say "0 mirrors".
  return counted(form.turns, "turn", "turns") + ", " +
         (form.mirrors == 0 ? std::string("no mirror")
                            : counted(form.mirrors, "mirror", "mirrors")) +
         " (" + identity.symmetryClass + ": " + symmetryClassWords(identity.symmetryClass) + ")";
}

// "; " parts the fields, so wording added to a phrase should keep to commas, as the class table
// does, or a reader splitting the line would find its fields shifted.
std::string identityText(const FigureIdentity& identity, bool catalogueRead) {
  return catalogueText(identity, catalogueRead) + "; " + identity.code + "; box " +
         boxText(identity.figure) + "; " + symmetryText(identity) + "; " +
         (identity.form.chiral() ? "chiral, its mirror image " + identity.mirrorCode
                                 : std::string("its own mirror image"));
}

std::string_view relationName(FigureRelation relation) {
  switch (relation) {
    case FigureRelation::Same:
      return "same";
    case FigureRelation::Moved:
      return "moved";
    case FigureRelation::Turned:
      return "turned";
    case FigureRelation::Mirrored:
      return "mirrored";
    default:
      return "other";
  }
}

// None shares the default with values outside the enum. The two catalogue phrases above leave
// before calling this for None and skip it for Same.
std::string_view matchName(CatalogueMatch match) {
  switch (match) {
    case CatalogueMatch::Same:
      return "same";
    case CatalogueMatch::Turned:
      return "turned";
    case CatalogueMatch::Mirrored:
      return "mirrored";
    default:
      return "none";
  }
}

}  // namespace soma
