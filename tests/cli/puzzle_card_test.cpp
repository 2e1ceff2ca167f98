// `soma draw --puzzle` as a user meets it: the card of a figure's puzzle rendered by
// rsvg-convert and looked at, its words read, the pieces given in their colours and no other.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>

#include "render/palette.h"
#include "soma/pieces.h"
#include "tests/cli/program_run.h"
#include "tests/render/rendered_image.h"

namespace soma::cli_testing {
namespace {

// A top face is hundreds of pixels of one colour; an edge's antialiasing is never so many.
constexpr std::int64_t manyPixels = 300;

std::int64_t pixelsOf(const std::map<std::string, std::int64_t>& counts,
                      const std::string& colour) {
  const auto found = counts.find(colour);
  return found == counts.end() ? 0 : found->second;
}

// The letters `soma puzzle` gives for the figure.
std::set<char> givenLetters(const std::vector<std::string>& arguments) {
  std::vector<std::string> puzzle = {"puzzle", "--json"};
  puzzle.insert(puzzle.end(), arguments.begin(), arguments.end());
  const nlohmann::json made = nlohmann::json::parse(runProgram(puzzle).out);
  std::set<char> letters;
  for (const auto& piece : made["pieces"]) {
    letters.insert(piece["letter"].get<std::string>().front());
  }
  return letters;
}

// The card's own words, as SVG text elements.
bool says(const std::string& svg, const std::string& words) {
  return svg.find(">" + words + "</text>") != std::string::npos;
}

TEST(PuzzleCard, ShowsTheGivenPiecesInTheirColoursTheRestGreyNameAndOneSolutionOnOnePage) {
  const ProgramResult card = runProgram({"draw", "--puzzle", "figures/cube.txt"});
  ASSERT_EQ(card.status, 0) << card.err;
  EXPECT_EQ(card.err, "");
  EXPECT_EQ(render_testing::xmlProblems(card.out), "");
  EXPECT_NE(card.out.find("width=\"210mm\" height=\"297mm\""), std::string::npos);
  EXPECT_TRUE(says(card.out, "cube"));
  EXPECT_TRUE(says(card.out, "one solution"));
  EXPECT_TRUE(says(card.out, "v1-a-3x3x3-zzzzzr"));

  const std::set<char> given = givenLetters({"figures/cube.txt"});
  ASSERT_FALSE(given.empty());
  const render_testing::Image image = render_testing::renderSvg(card.out);
  EXPECT_LT(image.width() * 1.40, image.height() * 1.0) << "an A4 page stands upright";
  const auto counts = image.colourCounts();
  for (const char letter : pieceLetters) {
    const std::int64_t shown = pixelsOf(counts, fillColour(letter, Shade::Top));
    if (given.count(letter) != 0) {
      EXPECT_GT(shown, manyPixels) << letter;
    } else {
      EXPECT_EQ(shown, 0) << letter << " is not given, so it is not drawn";
    }
  }
  EXPECT_GT(pixelsOf(counts, fillColour(neutralPaint, Shade::Top)), 20 * manyPixels);
}

TEST(PuzzleCard, NamesAFigureOutsideTheCatalogueByItsCode) {
  const std::vector<std::string> set = {"--pieces", "AABB", "figures/sets/block-2x2x4.txt"};
  std::vector<std::string> draw = {"draw", "--puzzle"};
  draw.insert(draw.end(), set.begin(), set.end());
  const ProgramResult card = runProgram(draw);
  ASSERT_EQ(card.status, 0) << card.err;
  const std::size_t heading = card.out.find("font-weight=\"bold\" text-anchor=\"middle\">v1-");
  EXPECT_NE(heading, std::string::npos) << "the code is the heading";
  EXPECT_TRUE(says(card.out, "one solution"));
  EXPECT_FALSE(givenLetters(set).empty());
}

TEST(PuzzleCard, AFigureWithoutSolutionHasNoCard) {
  EXPECT_EQ(runProgram({"draw", "--puzzle", "figures/exploded-cube.txt"}),
            (ProgramResult{"",
                           "figures/exploded-cube.txt: 0 solutions (piece A fits nowhere): no "
                           "puzzle can be made of it\n",
                           1}));
  EXPECT_EQ(runProgram({"draw", "--puzzle", "--solution", "1", "figures/cube.txt"}).status, 2);
}

}  // namespace
}  // namespace soma::cli_testing
