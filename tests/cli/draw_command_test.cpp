// `soma draw` from outside: the pictures it writes, where it writes them, the
// gallery page as headless Chromium shows it, and every refusal with its
// message, its exit status and no file left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program_run.h"
#include "render/palette.h"
#include "rendered_image.h"
#include "soma/pieces.h"

namespace soma::cli_testing {
namespace {

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

bool isSvg(const std::string& text) {
  return text.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0) == 0 && text.size() > 7 &&
         text.substr(text.size() - 7) == "</svg>\n";
}

TEST(DrawCommand, WritesEachKindOfPictureToStandardOutput) {
  for (const std::vector<std::string>& arguments : std::vector<std::vector<std::string>>{
           {"draw", "figures/cube.txt"},
           {"draw", "--solution", "2", "figures/cube.txt"},
           {"draw", "--steps", "--solution=1", "figures/camel.txt"},
           {"draw", "--shapes"},
           {"draw", "--pieces"}}) {
    const ProgramResult result = runProgram(arguments);
    EXPECT_EQ(result.status, 0) << arguments[1];
    EXPECT_EQ(result.err, "") << arguments[1];
    EXPECT_TRUE(isSvg(result.out)) << arguments[1];
  }
}

TEST(DrawCommand, DrawsTheSolutionTheDialogueNumbers) {
  // The pictures of two solutions differ, and solution K through the picture
  // reader (the dialogue's display read back) is the same picture.
  const ProgramResult second = runProgram({"draw", "--solution", "2", "figures/cube.txt"});
  EXPECT_NE(second.out, runProgram({"draw", "--solution", "1", "figures/cube.txt"}).out);
  const std::string shown = runProgram({"solve", "--show", "2", "figures/cube.txt"}).out;
  const ScratchDirectory dir;
  dir.write("second.txt", shown.substr(shown.find("Solution 2\n") + 11));
  const ProgramResult again = runProgram({"draw", "--solution", "1", "second.txt"}, "", dir.path());
  ASSERT_EQ(again.status, 0) << again.err;
  // Only the titles differ: they name the file and the number.
  const auto body = [](const std::string& svg) { return svg.substr(svg.find("</title>")); };
  EXPECT_EQ(body(again.out), body(second.out));
}

TEST(DrawCommand, TellsTheCopiesOfAPieceApart) {
  // A two-set solution as rsvg-convert renders it: both copies of every
  // piece show their tops, each in its own tone, and the legend names each
  // letter once. The gallery of a set with two copies defines both tones.
  const ProgramResult picture =
      runProgram({"draw", "--sets", "2", "--solution", "1", "figures/sets/box-2x3x9.txt"});
  ASSERT_EQ(picture.status, 0) << picture.err;
  const auto counts = render_testing::renderSvg(picture.out).colourCounts();
  for (const char letter : pieceLetters) {
    for (const Tone tone : {Tone{0}, Tone{1}}) {
      const auto shown = counts.find(fillColour(letter, Shade::Top, tone));
      EXPECT_TRUE(shown != counts.end() && shown->second > 300) << letter << +tone;
    }
    EXPECT_EQ(occurrences(picture.out, std::string(1, '>') + letter + "</text>"), 1U) << letter;
  }
  const ProgramResult gallery = runProgram(
      {"draw", "--all", "--max", "1", "--pieces", "AABB", "figures/sets/block-2x2x4.txt"});
  ASSERT_EQ(gallery.status, 0) << gallery.err;
  for (const char letter : {'A', 'B'}) {
    EXPECT_EQ(occurrences(gallery.out, '.' + shadeClass(letter, Shade::Top, 1) + "{fill:"), 1U);
    EXPECT_GT(occurrences(gallery.out, '"' + shadeClass(letter, Shade::Top, 1) + '"'), 0U);
  }
}

TEST(DrawCommand, ReadsStandardInputAndWritesTheFileWhole) {
  const ScratchDirectory dir;
  const std::string cube = readFile(sourceDir() / "figures/cube.txt");
  const auto out = dir.write("cube.svg", "old picture");
  const ProgramResult result = runProgram({"draw", "-o", "cube.svg", "-"}, cube, dir.path());
  EXPECT_EQ(result, (ProgramResult{"", "", 0}));
  const std::string fromFile = runProgram({"draw", "figures/cube.txt"}).out;
  EXPECT_EQ(readFile(out).substr(readFile(out).find("</title>")),
            fromFile.substr(fromFile.find("</title>")));
  EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"cube.svg"}));
}

TEST(DrawCommand, PaintsThePiecesAFilePlacesItself) {
  const ScratchDirectory dir;
  dir.write("marked.txt",
            "Couche 1 :\nTTT\n#T#\n###\n\nCouche 2 :\n###\n###\n###\n\n"
            "Couche 3 :\n###\n###\n###\n");
  const ProgramResult result = runProgram({"draw", "marked.txt"}, "", dir.path());
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_GT(occurrences(result.out, "class=\"T0\""), 0U);
  EXPECT_EQ(occurrences(result.out, ">T</text>"), 1U);
  for (const char letter : std::string("ABLPVZ")) {
    EXPECT_EQ(occurrences(result.out, std::string("class=\"") + letter), 0U) << letter;
  }
}

// Two copies a file places, in upper and lower case, are two pieces of the picture: the
// lower-case one in the second tone, both named by one letter in the legend.
TEST(DrawCommand, PaintsTwoPlacedCopiesApart) {
  const ScratchDirectory dir;
  dir.write("two-a.txt", "Couche 1 :\nAA##\nAa##\n\nCouche 2 :\naa##\nAa##\n");
  const ProgramResult result =
      runProgram({"draw", "--pieces", "AABB", "two-a.txt"}, "", dir.path());
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_GT(occurrences(result.out, "class=\"A0\""), 0U);
  EXPECT_GT(occurrences(result.out, "class=\"A3\""), 0U);
  EXPECT_EQ(occurrences(result.out, ">A</text>"), 1U);
}

// The longest boxes a picture file can hold, a bar of 27 cubes along each
// axis, draw like any other figure.
TEST(DrawCommand, DrawsABarAlongEachAxis) {
  const ScratchDirectory dir;
  std::string layers;
  std::string lines;
  for (int cube = 0; cube < 27; ++cube) {
    layers += "#\n\n";
    lines += "#\n";
  }
  dir.write("along-x.txt", layers);
  dir.write("along-y.txt", lines);
  dir.write("along-z.txt", std::string(27, '#') + "\n");
  for (const std::string name : {"along-x.txt", "along-y.txt", "along-z.txt"}) {
    const ProgramResult result = runProgram({"draw", name}, "", dir.path());
    EXPECT_EQ(result.status, 0) << name << ": " << result.err;
    EXPECT_TRUE(isSvg(result.out)) << name;
  }
  const std::string tall = runProgram({"draw", "along-x.txt"}, "", dir.path()).out;
  EXPECT_EQ(occurrences(tall, ">layer 27<"), 1U);
}

struct DrawRefusal {
  std::vector<std::string> arguments;
  int status = 0;
  std::string err;
};

class DrawRefusals : public testing::TestWithParam<DrawRefusal> {};

// Each refusal says why and leaves the output file as it was, with nothing
// beside it.
TEST_P(DrawRefusals, SayWhyAndLeaveTheOutputAlone) {
  const ScratchDirectory dir;
  const auto out = dir.write("out.svg", "old picture");
  std::vector<std::string> arguments = GetParam().arguments;
  arguments.insert(arguments.begin() + 1, {"-o", out.string()});
  const ProgramResult result = runProgram(arguments);
  EXPECT_EQ(result, (ProgramResult{"", GetParam().err, GetParam().status}));
  EXPECT_EQ(readFile(out), "old picture");
  EXPECT_EQ(filesIn(dir.path()), (std::vector<std::string>{"out.svg"}));
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, DrawRefusals,
    testing::Values(
        DrawRefusal{{"draw", "--steps", "figures/cube.txt"},
                    2,
                    "soma draw: --steps requires --solution\nRun 'soma draw --help' for usage.\n"},
        DrawRefusal{{"draw", "--solution", "11521", "figures/cube.txt"},
                    2,
                    "soma draw: --solution asks for solution 11521, but figures/cube.txt has "
                    "only 11520 solutions\n"},
        DrawRefusal{{"draw", "--steps", "--solution", "2", "figures/camel.txt"},
                    2,
                    "soma draw: --solution asks for solution 2, but figures/camel.txt has only "
                    "1 solution\n"},
        DrawRefusal{{"draw", "--solution", "1", "figures/pegboard.txt"},
                    2,
                    "soma draw: --solution asks for solution 1, but figures/pegboard.txt has 0 "
                    "solutions (refused: parity 9, not -5, -3, -1, 1, 3 or 5)\n"},
        DrawRefusal{{"draw", "figures/no-such-figure.txt"},
                    1,
                    "figures/no-such-figure.txt: cannot open: No such file or directory\n"},
        DrawRefusal{{"draw", "--all", "tests/figures/bad/repeated-cube.txt"},
                    1,
                    "tests/figures/bad/repeated-cube.txt:15: repeats the cube 1,1,1 of line 14\n"},
        DrawRefusal{{"draw"},
                    2,
                    "soma draw: a FILE to draw is needed (or --shapes)\n"
                    "Run 'soma draw --help' for usage.\n"},
        DrawRefusal{{"draw", "--pieces", "figures/cube.txt"},
                    2,
                    "soma draw: --pieces draws the pieces alone, without a FILE\n"
                    "Run 'soma draw --help' for usage.\n"},
        DrawRefusal{{"draw", "--shapes", "figures/cube.txt"},
                    2,
                    "soma draw: --shapes draws the pieces alone, without a FILE\n"
                    "Run 'soma draw --help' for usage.\n"},
        DrawRefusal{{"draw", "--shapes", "--all"},
                    2,
                    "soma draw: --shapes draws the pieces alone, without --solution, --all or "
                    "--distinct\nRun 'soma draw --help' for usage.\n"},
        DrawRefusal{
            {"draw", "--max", "3", "figures/cube.txt"},
            2,
            "soma draw: --max requires --all or --distinct\nRun 'soma draw --help' for usage.\n"},
        // A set's billions of solutions are counted, and no page of them is begun.
        DrawRefusal{{"draw", "--all", "--sets", "2", "figures/sets/box-2x3x9.txt"},
                    2,
                    "soma draw: --all would draw 6490644296 pictures of "
                    "figures/sets/box-2x3x9.txt; give --max N to draw the first N\n"},
        DrawRefusal{{"draw", "--all", "--distinct", "figures/cube.txt"},
                    2,
                    "soma draw: --all and --distinct cannot be given together; give one of "
                    "them\nRun 'soma draw --help' for usage.\n"}));

TEST(DrawCommand, ReportsAnOutputItCannotWrite) {
  const ScratchDirectory dir;
  const std::string missing = (dir.path() / "no" / "out.svg").string();
  EXPECT_EQ(runProgram({"draw", "-o", missing, "figures/cube.txt"}),
            (ProgramResult{"", missing + ": cannot write: No such file or directory\n", 1}));
  EXPECT_EQ(runProgram({"draw", "--pieces", "-o", dir.path().string()}),
            (ProgramResult{"", dir.path().string() + ": cannot write: Is a directory\n", 1}));
  EXPECT_TRUE(filesIn(dir.path()).empty());
}

TEST(DrawGallery, HoldsOnePicturePerSolutionUpToTheCap) {
  const ProgramResult all = runProgram({"draw", "--all", "figures/lighthouse.txt"});
  ASSERT_EQ(all.status, 0) << all.err;
  // The figure, the legend, then the four solutions.
  EXPECT_EQ(occurrences(all.out, "<svg "), 6U);
  EXPECT_NE(all.out.find("<p>4 solutions</p>"), std::string::npos);
  EXPECT_NE(all.out.find("<figcaption>Solution 4</figcaption>"), std::string::npos);
  const ProgramResult capped = runProgram({"draw", "--all", "--max", "2", "figures/cube.txt"});
  ASSERT_EQ(capped.status, 0) << capped.err;
  EXPECT_EQ(occurrences(capped.out, "<svg "), 4U);
  EXPECT_NE(capped.out.find("<p>11520 solutions; the first 2 shown</p>"), std::string::npos);
  EXPECT_EQ(capped.out.find("Solution 3"), std::string::npos);
}

// A set's gallery with --max keeps only those solutions, and still gives the whole count: the
// two-set box's billions are counted, not walked.
TEST(DrawGallery, ShowsTheFirstSolutionsOfASetWithItsWholeCount) {
  const ProgramResult capped =
      runProgram({"draw", "--all", "--max", "2", "--sets", "2", "figures/sets/box-2x3x9.txt"});
  ASSERT_EQ(capped.status, 0) << capped.err;
  EXPECT_EQ(occurrences(capped.out, "<svg "), 4U);
  EXPECT_NE(capped.out.find("<p>6490644296 solutions; the first 2 shown</p>"), std::string::npos);
  EXPECT_EQ(capped.out.find("Solution 3"), std::string::npos);
  const ProgramResult whole = runProgram(
      {"draw", "--all", "--max", "100", "--pieces", "AABB", "figures/sets/block-2x2x4.txt"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  EXPECT_EQ(occurrences(whole.out, "<svg "), 2U + 72U);
  EXPECT_NE(whole.out.find("<p>72 solutions</p>"), std::string::npos);
}

TEST(DrawGallery, ShowsARefusedFigureWithTheReason) {
  const ProgramResult page = runProgram({"draw", "--all", "figures/pegboard.txt"});
  EXPECT_EQ(page.status, 0) << page.err;
  EXPECT_NE(page.out.find("<p>0 solutions (refused: parity 9, not -5, -3, -1, 1, 3 or 5)</p>"),
            std::string::npos);
  // The figure and the legend, and no solution.
  EXPECT_EQ(occurrences(page.out, "<svg "), 2U);
}

// The distinct solutions are the ones `solve --distinct` shows, under the
// same headings, each class's first member in the dialogue's numbering.
TEST(DrawGallery, ShowsTheDistinctSolutionsAsSolveNumbersThem) {
  const ProgramResult page = runProgram({"draw", "--distinct", "figures/well.txt"});
  ASSERT_EQ(page.status, 0) << page.err;
  EXPECT_NE(page.out.find("<p>156 solutions, 39 distinct</p>"), std::string::npos);
  EXPECT_EQ(occurrences(page.out, "<svg "), 39U + 2U);
  const std::string solved =
      runProgram({"solve", "--distinct", "--show", "all", "figures/well.txt"}).out;
  std::string headings;
  for (auto at = solved.find("Distinct solution "); at != std::string::npos;
       at = solved.find("Distinct solution ", at + 1)) {
    headings += "<figcaption>" + solved.substr(at, solved.find('\n', at) - at) + "</figcaption>";
  }
  std::string captions;
  for (auto at = page.out.find("<figcaption>Distinct"); at != std::string::npos;
       at = page.out.find("<figcaption>Distinct", at + 1)) {
    captions += page.out.substr(at, page.out.find("</figcaption>", at) + 13 - at);
  }
  EXPECT_EQ(occurrences(captions, "<figcaption>"), 39U);
  EXPECT_EQ(captions, headings);
}

// The page as a person meets it: opened from the disk in a real browser,
// with no network and no script.
TEST(DrawGallery, LoadsInABrowserWithEveryPictureShown) {
  const ScratchDirectory dir;
  const ProgramResult result = runProgram(
      {"draw", "--all", "-o", (dir.path() / "lighthouse.html").string(), "figures/lighthouse.txt"});
  ASSERT_EQ(result, (ProgramResult{"", "", 0}));
  const std::string dom = render_testing::chromiumDom(dir.path() / "lighthouse.html");
  EXPECT_EQ(occurrences(dom, "<svg "), 6U);
  EXPECT_EQ(occurrences(dom, "<figcaption>Solution "), 4U);

  const render_testing::Image shot =
      render_testing::chromiumScreenshot(dir.path() / "lighthouse.html", 1200, 2600);
  const auto counts = shot.colourCounts();
  std::int64_t white = counts.contains("#ffffff") ? counts.at("#ffffff") : 0;
  EXPECT_LT(white, static_cast<std::int64_t>(shot.width()) * shot.height() * 95 / 100);
  // The first solution is on screen: every piece's colour shows.
  for (const char letter : pieceLetters) {
    const std::string top = fillColour(letter, Shade::Top);
    EXPECT_GT(counts.contains(top) ? counts.at(top) : 0, 300) << letter;
  }
}

}  // namespace
}  // namespace soma::cli_testing
