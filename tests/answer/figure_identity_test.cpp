// The catalogue's reader and the lookup of a figure in it: entries found by code, a turned or
// mirrored figure told as such, and every fault of a line named with its line number.
#include "answer/figure_identity.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "answer/figure_catalogue.h"
#include "tests/support/sample_figures.h"

namespace soma {
namespace {

// The cube, a flat L of three cubes and a chiral screw of four, by their codes.
constexpr const char* kCatalogue =
    "# comments and empty lines are skipped\n"
    "\n"
    "v1-a-1x2x2-w ell 0 0 test\n"
    "v1-a-3x3x3-zzzzzr cube 11520 240 library\n"
    "v1-a-3x3x3-zzzzzr hexahedron 11520 240 elsewhere\n";

Structure cells(std::int32_t x, std::int32_t y, std::int32_t z,
                const std::vector<std::array<std::int32_t, 3>>& cubes) {
  Structure figure(x, y, z);
  for (const auto& [cx, cy, cz] : cubes) {
    figure.cell(cx, cy, cz) = true;
  }
  return figure;
}

TEST(FigureCatalogue, FindsEveryEntryOfACodeInTheOrderOfTheirNames) {
  const FigureCatalogue catalogue(kCatalogue);
  ASSERT_EQ(catalogue.entries().size(), 3U);
  const std::vector<CatalogueEntry> cube = catalogue.find("v1-a-3x3x3-zzzzzr");
  ASSERT_EQ(cube.size(), 2U);
  EXPECT_EQ(cube[0], (CatalogueEntry{"v1-a-3x3x3-zzzzzr", "cube", 11520, 240, "library"}));
  EXPECT_EQ(cube[1].name, "hexahedron");
  EXPECT_EQ(catalogueLine(cube[0]), "v1-a-3x3x3-zzzzzr cube 11520 240 library");
  EXPECT_TRUE(catalogue.find("v1-a-1x1x1-g").empty());
  EXPECT_TRUE(catalogue.find("v1-a-1x2x2").empty());  // a prefix is no code
}

// A catalogue of 300 codes, some with two names, with comments and empty lines among them and
// no line break at its end: the binary search lands on comments and on the last line, and
// finds every code, the codes between them and those beyond both ends as absent.
TEST(FigureCatalogue, ASearchOfTheTextFindsEveryCodeAmongCommentsCheckedOrNot) {
  std::string text = "# head\n";
  for (int i = 100; i < 400; ++i) {
    const std::string code = "v1-a-3x3x3-z" + std::to_string(i * 2);
    text += code + " first 2 1 test\n";
    text += i % 3 == 0 ? code + " second 2 1 test\n" : "";
    text += i % 7 == 0 ? "# among them\n\n" : "";
  }
  text += "v1-a-3x3x3-z9 last 0 0 test";
  for (const FigureCatalogue& catalogue :
       {FigureCatalogue(text), FigureCatalogue::unchecked(text)}) {
    ASSERT_EQ(catalogue.entries().size(), 401U);
    for (int i = 100; i < 400; ++i) {
      const std::string code = "v1-a-3x3x3-z" + std::to_string(i * 2);
      const std::vector<CatalogueEntry> found = catalogue.find(code);
      ASSERT_EQ(found.size(), i % 3 == 0 ? 2U : 1U) << code;
      EXPECT_EQ(found.front(), (CatalogueEntry{code, "first", 2, 1, "test"}));
      EXPECT_TRUE(catalogue.find("v1-a-3x3x3-z" + std::to_string(i * 2 + 1)).empty()) << code;
    }
    EXPECT_EQ(catalogue.find("v1-a-3x3x3-z9").size(), 1U);
    EXPECT_TRUE(catalogue.find("v1-a-3x3x3-z1").empty());
    EXPECT_TRUE(catalogue.find("v1-a-3x3x3-z99").empty());
  }
}

// The unchecked catalogue tells a fault of a line it reads, with the line's number.
TEST(FigureCatalogue, AnUncheckedCatalogueNamesTheLineOfAFaultItReads) {
  const FigureCatalogue catalogue =
      FigureCatalogue::unchecked(std::string(kCatalogue) + "v1-a-3x3x4-w odd 1 2 test\n");
  EXPECT_EQ(catalogue.find("v1-a-3x3x3-zzzzzr").size(), 2U);
  try {
    (void)catalogue.find("v1-a-3x3x4-w");
    ADD_FAILURE() << "the faulty line was read";
  } catch (const CatalogueError& fault) {
    EXPECT_EQ(fault.line(), 6U);
    EXPECT_NE(std::string(fault.what()).find("more distinct"), std::string::npos) << fault.what();
  }
}

TEST(FigureCatalogue, NamesTheLineOfEachFault) {
  const std::vector<std::pair<std::string, std::string>> faulty = {
      {"v1-a-1x2x2-w ell 0 0", "a line holds five fields"},
      {"v1-a-1x2x2-w  ell 0 0 test", "a line holds five fields"},
      {"v1-a-1x2x2-w ell 0 0 test ", "a line holds five fields"},
      {"v1-a-1x2x2-w ell x 0 test", "the solutions 'x' is not a whole number"},
      {"v1-a-1x2x2-w ell 1 07 test", "the distinct '07' is not a whole number"},
      {"v1-a-1x2x2-w ell 1 2 test", "more distinct solutions than solutions"},
      {"cube.txt ell 1 1 test", "'cube.txt' is not a figure's code"},
      {"v1-a-1x2x2-W ell 1 1 test", "'v1-a-1x2x2-W' is not a figure's code"},
      {"v1-a-1x2x2-w ell 1 1 test\r", "a tab or carriage return"},
      {"v1-a-1x1x1-g one 1 1 test", "not in order of code, then name"},
      {"v1-a-3x3x3-zzzzzr cube 1 1 test", "not in order of code, then name"},
  };
  for (const auto& [line, why] : faulty) {
    const std::string text = std::string(kCatalogue) + line + "\n";
    try {
      const FigureCatalogue catalogue(text);
      ADD_FAILURE() << line << " was read";
    } catch (const CatalogueError& fault) {
      EXPECT_EQ(fault.line(), 6U) << line;
      EXPECT_NE(std::string(fault.what()).find(why), std::string::npos)
          << line << ": " << fault.what();
    }
  }
}

// An L in the canonical placing, the same L turned, and the screw and its mirror image: the
// catalogue knows the L and one screw.
TEST(FigureIdentity, TellsASameFromATurnedAndAMirroredFigure) {
  const Structure screw = cells(2, 2, 2, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}});
  const Structure screwCopy = cells(2, 2, 2, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}});
  const FigureIdentity screwIdentity = identifyFigure(screw, {}, FigureCatalogue());
  const std::string catalogue = std::string(kCatalogue) + screwIdentity.code + " screw 0 0 test\n";
  const FigureCatalogue known(catalogue);

  const FigureIdentity same =
      identifyFigure(cells(1, 2, 2, {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}}), {}, known);
  EXPECT_EQ(same.match, CatalogueMatch::Same);
  ASSERT_EQ(same.known.size(), 1U);
  EXPECT_EQ(same.known[0].name, "ell");

  const FigureIdentity turned =
      identifyFigure(cells(2, 2, 1, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}), {}, known);
  EXPECT_EQ(turned.match, CatalogueMatch::Turned);
  EXPECT_EQ(turned.known[0].name, "ell");

  Structure mirror(2, 2, 2);
  for (std::int32_t cell = 0; cell < screw.cellCount(); ++cell) {
    const auto [x, y, z] = screw.cellCoordinates(cell);
    mirror.cell(1 - x, y, z) = static_cast<bool>(screw.isFilled(cell));
  }
  const FigureIdentity mirrored = identifyFigure(mirror, {}, known);
  EXPECT_EQ(mirrored.match, CatalogueMatch::Mirrored);
  EXPECT_EQ(mirrored.known[0].name, "screw");
  EXPECT_EQ(mirrored.code, screwIdentity.mirrorCode);

  EXPECT_EQ(identifyFigure(samples::fullCube(), {}, FigureCatalogue()).match, CatalogueMatch::None);
  EXPECT_EQ(relationOf(identifyFigure(screwCopy, {1, 0, 0}, known), screwIdentity),
            FigureRelation::Moved);
  EXPECT_EQ(relationOf(identifyFigure(screwCopy, {}, known), screwIdentity), FigureRelation::Same);
  EXPECT_EQ(relationOf(mirrored, screwIdentity), FigureRelation::Mirrored);
  EXPECT_EQ(relationOf(same, turned), FigureRelation::Turned);
  EXPECT_EQ(relationOf(same, screwIdentity), FigureRelation::Other);
  EXPECT_EQ(groupKeyOf(mirrored), groupKeyOf(screwIdentity));
}

}  // namespace
}  // namespace soma
