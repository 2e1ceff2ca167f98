// The picture reader: the dialogue's own display read back with its pieces,
// the shapes at the edge of what a picture holds, and each kind of bad
// picture with the exact message and position a user gets.
#include "structure/picture_file.h"

#include <gtest/gtest.h>

#include <string>

#include "soma/pieces.h"
#include "structure/figure_error.h"
#include "structure/structure.h"

namespace soma {
namespace {

// Every test reads through here, so the piece letters count as cubes; the one test that wants them
// refused calls readPicture with an empty set.
FigureDrawing read(const std::string& text) {
  return readPicture(text, pieceLetters);
}

// Solution 2 of the cube as the dialogue prints it, leading line break included.
const std::string kDisplayedCube =
    "\n  Couche 1 :\n\n  A  A  Z\n  L  A  P\n  V  P  P\n"
    "\n  Couche 2 :\n\n  A  Z  Z\n  L  B  T\n  V  V  P\n"
    "\n  Couche 3 :\n\n  L  Z  T\n  L  B  T\n  B  B  T\n";

// The same cells, worked out by hand from the picture: cell (x, y, z) is 9x + 3y + z.
const FigureMarks kDisplayedCubePieces = {
    {'A', {0, 1, 4, 9}},     {'B', {13, 22, 24, 25}}, {'L', {3, 12, 18, 21}}, {'P', {5, 7, 8, 17}},
    {'T', {14, 20, 23, 26}}, {'V', {6, 15, 16}},      {'Z', {2, 10, 11, 19}}};

// A count of zero or less gives an empty string.
std::string repeated(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) {
    result += text;
  }
  return result;
}

// Covers what the display adds around the cells: a leading line break, indented layer lines and
// two blanks before each cell. In the first layer A stands at columns 0 and 1 of row 0 and column
// 1 of row 1, hence cells 0, 1 and 4; its fourth cube opens the second layer, hence 9.
TEST(PictureFileTest, TheDialoguesDisplayReadsBackWithItsPieces) {
  const FigureDrawing drawing = read(kDisplayedCube);
  EXPECT_EQ(drawing.figure, Structure(3, 3, 3, true));
  EXPECT_EQ(drawing.marks, kDisplayedCubePieces);
}

// What `soma solve --show K` prints above a solution, and what is only like it.
TEST(PictureFileTest, TellsTheCommandLinesHeaderLines) {
  // A header may be indented, hold a tab, end in a carriage return or carry a comment. The file
  // name before the colon can be anything, even text that would pass for cells, such as "..#".
  for (const std::string& line : std::initializer_list<std::string>{
           "figures/cube.txt: 11520 solutions", "-: 1 solution", "a b: 240 solutions, 12 distinct",
           "far.txt: 0 solutions (no piece can cover the cube 9,9,9)", "Solution 5",
           "  Solution\t17\r", "Distinct solution 2 (solution 7)", "x: 3 solutions ; a comment",
           "..#: 2 solutions"}) {
    EXPECT_TRUE(isSolutionHeader(line)) << line;
  }
  // Near misses: exactly one blank must stand between the colon and the count, a number must
  // follow "Solution", and a semicolon before the colon turns the rest into a comment, so no
  // header is left.
  for (const std::string& line : std::initializer_list<std::string>{
           "", "###", "Couche 1 :", "Solution", "Solution K", "Solutions 5", "Distinct solution",
           "x:3 solutions", "x: solutions", "x:  3 solutions", "; x: 3 solutions",
           "x; y: 3 solutions", "Solution 5\rx", "x: 3 solution" + std::string(1100, 's')}) {
    EXPECT_FALSE(isSolutionHeader(line)) << line;
  }
}

// The third header mixes in a comment, an empty line and a file name that starts with cell
// characters. None of these may count as a row or as a layer, or the figure would no longer be the
// plain cube.
TEST(PictureFileTest, HeaderLinesBeforeThePictureAreSkipped) {
  for (const std::string& header :
       {std::string("figures/cube.txt: 11520 solutions\nSolution 2\n"),
        std::string("-: 11520 solutions, 240 distinct\nDistinct solution 2 (solution 2)\n"),
        std::string("; kept for later\n-.#: 11520 solutions\n\nSolution 2\n")}) {
    SCOPED_TRACE(header);
    const FigureDrawing drawing = read(header + kDisplayedCube);
    EXPECT_EQ(drawing.figure, Structure(3, 3, 3, true));
    EXPECT_EQ(drawing.marks, kDisplayedCubePieces);
  }
}

TEST(PictureFileTest, LettersInEitherCaseAndEveryCubeCharacter) {
  // Marks are keyed by the capital letter whichever case was drawn, so this picture gives the same
  // marks as the display. It also shows that cells need no blanks between them and layers no layer
  // lines.
  const std::string lower = "aaz\nlap\nvpp\n\nazz\nlbt\nvvp\n\nlzt\nlbt\nbbt\n";
  EXPECT_EQ(read(lower).marks, kDisplayedCubePieces);
  // The case is kept aside, for the sets that tell two copies apart by it.
  EXPECT_EQ(read(lower).lowerCase, kDisplayedCubePieces);
  EXPECT_TRUE(read(kDisplayedCube).lowerCase.empty());
  // Only two letters are small here: the second cell of the first row, index 1, and the very last
  // cell, 2*9 + 2*3 + 2 = 26. They appear in marks like the others and are listed in lowerCase as
  // well.
  const FigureDrawing mixed = read("AaZ\nLAP\nVPP\n\nAZZ\nLBT\nVVP\n\nLZT\nLBT\nBBt\n");
  EXPECT_EQ(mixed.marks, kDisplayedCubePieces);
  EXPECT_EQ(mixed.lowerCase, (FigureMarks{{'A', {1}}, {'T', {26}}}));

  // The characters # o x * all draw a cube without a mark, and the last row needs no line feed
  // after it.
  const FigureDrawing plain = read("#o#\nx*#\n###\n\n###\n###\n###\n\n###\n###\n###");
  EXPECT_EQ(plain.figure, Structure(3, 3, 3, true));
  EXPECT_TRUE(plain.marks.empty());
  // Without mark letters, a letter is no cell at all.
  EXPECT_THROW(readPicture(lower, {}), FigureError);
}

TEST(PictureFileTest, LayersSeparatedByEmptyLinesOrLayerLines) {
  const Structure cube(3, 3, 3, true);
  const std::string layer = "###\n###\n###\n";
  // A run of empty lines ends a layer once, and lines of blanks, a tab or a lone CR before the LF
  // count as empty. Were each to end a layer, the cube would not come out three layers deep.
  EXPECT_EQ(read(layer + "\n" + layer + "\n \t\n\r\n" + layer).figure, cube);
  // A layer line ends the layer above it without an empty line between them. The colon may touch
  // the number or be left out.
  EXPECT_EQ(read("Couche 1 :\n" + layer + "Couche 2:\n" + layer + "  Couche 3\n" + layer).figure,
            cube);
  // The pictures' own word, in either case, and mixed with the dialogue's.
  EXPECT_EQ(
      read("Layer 1\n" + layer + "layer 2:\n\n" + layer + "Couche 3 : ; top\n" + layer).figure,
      cube);
  // Comments, alone on a line or after cells, neither add a row nor end a layer.
  EXPECT_EQ(
      read("; the cube\n###\n; still layer 1\n### ; a row\n###\n\n" + layer + "\n" + layer).figure,
      cube);
}

// L is a piece: "La" opens a row of two cells unless "Layer" follows.
TEST(PictureFileTest, RowsThatStartLikeTheWordLayer) {
  // The first row becomes "Laaa##", six cells. With three rows of six and a last one of three,
  // that makes 6 + 18 + 3 = 27 cubes in five rows of a single layer. The L at cell 0 and the A at
  // cells 1 to 3 show that the first two letters were read as cells, not as the start of a layer
  // line.
  const std::string rest = "aa##\n" + repeated("######\n", 3) + "###";
  const FigureDrawing drawing = read("La" + rest);
  EXPECT_EQ(drawing.figure.filledCount(), 27);
  EXPECT_EQ(drawing.figure.dimY(), 5);
  EXPECT_EQ(drawing.marks, (FigureMarks{{'A', {1, 2, 3}}, {'L', {0}}}));
  EXPECT_EQ(read("la" + rest).marks, drawing.marks);
}

// Layers run along x, lines along y and the characters of a line along z, so the same 27 cubes
// give three different boxes. Each bar also sits exactly on a limit that the bad pictures below
// exceed by one: 27 layers, 27 lines in a layer and 27 cells in a line.
TEST(PictureFileTest, BarsOfTwentySevenCubesInEachDirection) {
  std::string numberedLayers;
  for (int k = 1; k <= 27; ++k) {
    numberedLayers += "Couche " + std::to_string(k) + " :\n#\n";
  }
  EXPECT_EQ(read(numberedLayers).figure, Structure(27, 1, 1, true));
  EXPECT_EQ(read(repeated("#\n\n", 27)).figure, Structure(27, 1, 1, true));
  EXPECT_EQ(read(repeated("#\n", 27)).figure, Structure(1, 27, 1, true));
  EXPECT_EQ(read(std::string(27, '#')).figure, Structure(1, 1, 27, true));
}

TEST(PictureFileTest, FigureMovesToItsSmallestBox) {
  // An empty first layer, an empty first row, an empty first column and
  // ragged lines: only the 3 x 3 x 3 block of cubes remains, marks shifted.
  const std::string padded =
      "....\n.....\n\n"
      "-----\n.T##\n.###\n.###\n\n"
      "....\n.###\n .#  ## ; blanks are no cells\n.###\n\n"
      "\n.....\n.###\n.###\n.##t\n\n\n";
  // The capital T is drawn in layer 2, row 2, column 2, and the small t in layer 4, row 4, column
  // 4. Taking away the empty margin moves them to (0, 0, 0) and (2, 2, 2), cells 0 and 26. The row
  // with blanks between its cells still yields four cells, so its cubes stay in line with the rows
  // around it.
  const FigureDrawing drawing = read(padded);
  EXPECT_EQ(drawing.figure, Structure(3, 3, 3, true));
  EXPECT_EQ(drawing.marks, (FigureMarks{{'T', {0, 26}}}));
}

TEST(PictureFileTest, EmptyCellsInsideTheBoxStayEmpty) {
  // The rows hold 10, 2, 10 and 5 cubes, which makes 27. The full first and third rows fix the
  // width at 10, so the gaps in the others lie inside the box and cannot be trimmed away.
  const FigureDrawing drawing = read("##########\n#........#\n##########\n.-#-#-#-##");
  ASSERT_EQ(drawing.figure.dimX(), 1);
  ASSERT_EQ(drawing.figure.dimY(), 4);
  ASSERT_EQ(drawing.figure.dimZ(), 10);
  EXPECT_FALSE(drawing.figure.isFilled(0, 1, 1));
  EXPECT_TRUE(drawing.figure.isFilled(0, 1, 9));
  EXPECT_FALSE(drawing.figure.isFilled(0, 3, 0));
  EXPECT_TRUE(drawing.figure.isFilled(0, 3, 9));
  EXPECT_EQ(drawing.figure.filledCount(), 27);
}

struct BadPicture {
  std::string name;
  std::string text;
  std::size_t line;
  std::size_t column;
  std::string message;
};

// Prints the case's name alone, which keeps pictures of thousands of bytes out of the test output.
void PrintTo(const BadPicture& c, std::ostream* os) {
  *os << c.name;
}

class BadPictureTest : public testing::TestWithParam<BadPicture> {};

TEST_P(BadPictureTest, NamesTheFaultAndWhereItIs) {
  const BadPicture& c = GetParam();
  // A picture that is wrongly accepted reaches ADD_FAILURE; without it the test would pass with
  // nothing checked. An exception of another type is not caught here and fails the test as well.
  try {
    read(c.text);
    ADD_FAILURE() << "accepted";
  } catch (const FigureError& error) {
    EXPECT_EQ(error.message(), c.message);
    EXPECT_EQ(error.line(), c.line);
    EXPECT_EQ(error.column(), c.column);
  }
}

// Starts with a blank because each case puts the quoted character in front. Bytes that cannot be
// printed are quoted as escapes, such as '\x00'.
const std::string kNotACell =
    " is not a cell; draw . or - for an empty cell, # o x * or a piece letter (A B L P T V Z) "
    "for a cube, and start a comment with ;";
const std::string kFullLayer = repeated("###\n", 3);
const std::string kAnotherSolution =
    "another solution begins here; a picture holds one figure, so show one solution alone (soma "
    "solve --show K)";
const std::string kLayerLine =
    "a layer line reads 'Couche k :' or 'Layer k', k the layer's number from 1 up";
const std::string kCubeLayers = kFullLayer + "\n" + kFullLayer + "\n" + kFullLayer;

INSTANTIATE_TEST_SUITE_P(
    Pictures, BadPictureTest,
    testing::Values(
        BadPicture{"UnknownLetter", "###\n#Q#\n", 2, 2, "'Q'" + kNotACell},
        BadPicture{"Digit", "  #  #  3\n", 1, 9, "'3'" + kNotACell},
        BadPicture{"NulByte", std::string("#\0#", 3), 1, 2, "'\\x00'" + kNotACell},
        BadPicture{"NonAscii", "##\xC3\xA9", 1, 3, "'\\xC3'" + kNotACell},
        BadPicture{"LowerCaseCouche", "couche 1 :\n###\n", 1, 1, "'c'" + kNotACell},
        BadPicture{"CoucheAfterCells", "##Couche 1\n", 1, 3, "'C'" + kNotACell},
        BadPicture{"TwentyEighthCube", kCubeLayers + "\n\n...\n.#.\n", 15, 2,
                   "a 28th cube; a figure has exactly 27"},
        BadPicture{"TwentyEighthCell", std::string(27, '.') + "#\n", 1, 28,
                   "a 28th cell in this line; a line has at most 27"},
        BadPicture{"TwentyEighthCellAfterBlanks", "  " + repeated("#  ", 27) + "#", 1, 84,
                   "a 28th cell in this line; a line has at most 27"},
        BadPicture{"TwentyEighthLine", repeated(".\n", 28), 28, 0,
                   "a 28th line in layer 1; a layer has at most 27 (an empty line ends a layer)"},
        BadPicture{"TwentyEighthLayer", repeated(".\n\n", 28), 55, 0,
                   "a 28th layer; a picture has at most 27"},
        BadPicture{"TwentyEighthCoucheLine", repeated(".\n\n", 27) + "Couche 28 :\n", 55, 0,
                   "a 28th layer; a picture has at most 27"},
        BadPicture{"TooFewCubes", kFullLayer + "\n" + kFullLayer + "\n###\n##.\n###\n", 12, 0,
                   "the file ends after 26 cubes; a figure has exactly 27"},
        BadPicture{"OneCube", "#", 1, 0, "the file ends after 1 cube; a figure has exactly 27"},
        BadPicture{"NoCube", "; nothing yet\n\n...\n", 4, 0,
                   "the file holds no cube; a figure has exactly 27"},
        BadPicture{"Empty", "", 1, 0, "the file holds no cube; a figure has exactly 27"},
        BadPicture{"LayerOutOfTurn", "Couche 1 :\n" + kFullLayer + "Couche 3 :\n", 5, 8,
                   "layer 3 where layer 2 comes; number the layers 1, 2, 3... from the bottom up"},
        BadPicture{"FirstLayerNotOne", "\n  Couche 2 :\n", 2, 10,
                   "layer 2 where layer 1 comes; number the layers 1, 2, 3... from the bottom up"},
        BadPicture{"LayerWithoutLines", "Couche 1 :\n" + kFullLayer + "Couche 2 :\n\nCouche 3 :\n",
                   5, 0, "layer 2 has no line of cells; draw its lines below its layer line"},
        BadPicture{"LastLayerWithoutLines", kFullLayer + "\nCouche 2 :\n\n", 5, 0,
                   "layer 2 has no line of cells; draw its lines below its layer line"},
        BadPicture{"CoucheWithoutNumber", "Couche :\n", 1, 8, kLayerLine},
        BadPicture{"CoucheWithoutBlank", "Couche1 :\n", 1, 7, kLayerLine},
        BadPicture{"CoucheWithWord", "Couche one\n", 1, 8, kLayerLine},
        BadPicture{"CoucheWithCells", "Couche 1 : ###\n", 1, 12, kLayerLine},
        BadPicture{"CoucheNumberTooLong", "Couche 0001 :\n", 1, 8, kLayerLine},
        BadPicture{"LayerWithoutBlank", "Layer1\n###\n", 1, 6, kLayerLine},
        BadPicture{"LayerMisspelt", "Layr 1\n###\n", 1, 4, kLayerLine},
        BadPicture{"LayerInCapitals", "LAYER 1\n###\n", 1, 3, "'Y'" + kNotACell},
        BadPicture{"LayerOutOfTurnByWord", "Couche 1 :\n" + kFullLayer + "layer 1\n", 5, 7,
                   "layer 1 where layer 2 comes; number the layers 1, 2, 3... from the bottom up"},
        BadPicture{"SecondSolution", "Solution 1\n" + kCubeLayers + "\nSolution 2\n###\n", 14, 0,
                   kAnotherSolution},
        BadPicture{"SecondFile", kCubeLayers + "\n\nb.txt: 1 solution\n", 14, 0, kAnotherSolution},
        BadPicture{"HeaderWithinALayer", "Couche 1 :\n###\n-: 3 solutions\n", 3, 0,
                   kAnotherSolution},
        BadPicture{"HeadersOnly", "cube.txt: 11520 solutions\n", 2, 0,
                   "the input shows no solution, only what the command line said of it; ask for "
                   "one with soma solve --show K"},
        BadPicture{"LikeAHeader", "cube.txt: many solutions\n", 1, 1, "'c'" + kNotACell},
        BadPicture{"LongLine", std::string(2000, ' '), 1, 1025,
                   "a line longer than 1024 bytes; a picture's lines are at most 1024"},
        BadPicture{"LongCoucheLine", "Couche" + std::string(2000, ' ') + "1", 1, 1025,
                   "a line longer than 1024 bytes; a picture's lines are at most 1024"},
        BadPicture{"LongComment", "#;" + std::string(2000, '-'), 1, 1025,
                   "a line longer than 1024 bytes; a picture's lines are at most 1024"},
        BadPicture{"TooManyLines", repeated("; a comment\n", 5000), 4097, 0,
                   "more than 4096 lines; a picture has at most 4096"},
        // Read as blanks, CR-only line ends would make the cube a bar of 27.
        BadPicture{"CarriageReturnOnlyLineEnds", repeated("###\r", 3) + "\r" + repeated("###\r", 3),
                   1, 4, "a carriage return without a line feed; end lines with LF or CR LF"},
        BadPicture{"CarriageReturnInAComment", "#  ; drawn\rby hand\n", 1, 11,
                   "a carriage return without a line feed; end lines with LF or CR LF"},
        BadPicture{"ByteOrderMark", "\xEF\xBB\xBF###\n", 1, 1,
                   "a byte-order mark; save the file as plain ASCII text"}));

}  // namespace
}  // namespace soma
