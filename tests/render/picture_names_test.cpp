// Names in pictures and pages: a file name or a caption may hold any bytes
// (Latin-1 left over from an old disk, control characters, broken UTF-8),
// and every SVG picture and HTML page must still be well-formed XML that a
// renderer opens.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "render/html_gallery.h"
#include "render/svg_canvas.h"
#include "render/svg_picture.h"
#include "rendered_image.h"
#include "tests/cli/program_run.h"
#include "tests/support/figure_solutions.h"
#include "tests/support/sample_figures.h"

namespace soma {
namespace {

using render_testing::renderSvg;
using render_testing::renderSvgFile;
using render_testing::xmlProblems;

const std::string replacement = "\xEF\xBF\xBD";

TEST(XmlText, KeepsWellFormedCharactersAndReplacesTheRest) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"figures/cube.txt", "figures/cube.txt"},
      {"<b>&\"x\"</b>", "&lt;b&gt;&amp;&quot;x&quot;&lt;/b&gt;"},
      // Two, three and four bytes, each well-formed: kept as they are.
      {"lat\xC3\xA9 \xE2\x82\xAC \xF0\x9F\xA7\x8A", "lat\xC3\xA9 \xE2\x82\xAC \xF0\x9F\xA7\x8A"},
      // Latin-1: a lone byte of the upper half.
      {"lat\xE9.txt", "lat" + replacement + ".txt"},
      // Control characters, tab and newline among them, shown by their
      // pictures; delete too.
      {std::string("a\0b", 3),
       "a\xE2\x90\x80"
       "b"},
      {"\t\n\r\x1B\x1F\x7F",
       "\xE2\x90\x89\xE2\x90\x8A\xE2\x90\x8D\xE2\x90\x9B\xE2\x90\x9F\xE2\x90\xA1"},
      // Ill-formed: a stray continuation byte, an overlong slash, a
      // surrogate, beyond U+10FFFF, a sequence cut short at the end and in
      // the middle, a lead byte that never starts a character.
      {"\x80", replacement},
      {"\xC0\xAF", replacement + replacement},
      {"\xED\xA0\x80", replacement + replacement + replacement},
      {"\xF4\x90\x80\x80", replacement + replacement + replacement + replacement},
      {"ab\xE2\x82", "ab" + replacement + replacement},
      {"\xE2\x82x", replacement + replacement + "x"},
      {"\xFF", replacement},
      // The noncharacters that XML forbids; the one just below them is kept.
      {"\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xBF\xBD", replacement + replacement + replacement},
  };
  for (const auto& [raw, escaped] : cases) {
    EXPECT_EQ(escapeXml(raw), escaped) << raw;
  }
}

// A name holding every byte a file name can hold (all but '/' and NUL), NUL
// included here since a caption is not a file name.
std::string everyByte() {
  std::string name;
  for (int byte = 0; byte < 256; ++byte) {
    name += static_cast<char>(byte);
  }
  return name;
}

TEST(XmlText, MakesEveryPictureAndPageWellFormedWhateverTheName) {
  const Structure figure = samples::libraryFigure("lighthouse");
  const PieceCells solution = samples::solutionsOf(figure, 1).at(0);
  PictureOptions options;
  options.title = everyByte();
  const std::string svg = solutionPicture(figure, solution, options);
  EXPECT_EQ(xmlProblems(svg), "");
  EXPECT_NO_THROW(renderSvg(svg));

  std::ostringstream page;
  GalleryWriter gallery(page, figure, everyByte(), everyByte());
  gallery.add(everyByte(), solution);
  gallery.finish();
  EXPECT_EQ(xmlProblems(page.str()), "");
}

// The program itself, given files whose names no picture could hold as they
// are: every picture it draws renders, and its page parses as XML.
TEST(XmlText, DrawsFilesWithAnyNameAsPicturesThatRender) {
  const cli_testing::ScratchDirectory dir;
  const std::string figure =
      cli_testing::readFile(cli_testing::sourceDir() / "figures/lighthouse.txt");
  for (const std::string name :
       {"lat\xE9.txt", "\x01\x1B[31m\x7F.txt", "two\nlines.txt", "\xED\xA0\x80\xEF\xBF\xBF.txt"}) {
    dir.write(name, figure);
    const std::vector<std::vector<std::string>> drawings = {
        {"draw", "-o", "figure.svg", name},
        {"draw", "--solution", "1", "-o", "solution.svg", name},
        {"draw", "--solution", "1", "--steps", "-o", "steps.svg", name},
        {"draw", "--all", "-o", "page.html", name},
    };
    for (const std::vector<std::string>& arguments : drawings) {
      const cli_testing::ProgramResult result = cli_testing::runProgram(arguments, "", dir.path());
      ASSERT_EQ(result.status, 0) << result.err;
      const std::string written =
          cli_testing::readFile(dir.path() / arguments.at(arguments.size() - 2));
      EXPECT_EQ(xmlProblems(written), "") << arguments.at(arguments.size() - 2);
    }
    for (const std::string picture : {"figure.svg", "solution.svg", "steps.svg"}) {
      EXPECT_NO_THROW(renderSvgFile(dir.path() / picture)) << picture;
    }
  }
}

}  // namespace
}  // namespace soma
