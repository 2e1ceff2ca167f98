// The writers: known output for a small figure, what each format refuses,
// and round trips through the readers.
#include "structure/figure_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "soma/pieces.h"
#include "structure/coordinate_file.h"
#include "structure/figure_file.h"
#include "structure/picture_file.h"
#include "structure/structure.h"

namespace soma {
namespace {

// Passes only if writeCoordinates throws std::invalid_argument with exactly this text. A normal
// return is recorded as a failure, and another exception type is not caught here, so it fails the
// calling test. The default cube limit applies, which the expected messages give as exactly 27.
void expectRefusal(const Structure& figure, const FigureMarks& marks, const std::string& what) {
  try {
    writeCoordinates(figure, marks);
    ADD_FAILURE() << "written";
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), what.c_str());
  }
}

// A box whose three extents differ, so that a swapped axis shows, with empty space and marks on
// both layers: the picture has one layer per x, one line per y and one character per z, and
// reads back as the figure and marks it was written from; its coordinates read back as the
// figure.
TEST(FigureWriterTest, WrittenFiguresReadBackWithTheirAxesAndMarks) {
  // 2 x 3 x 5 gives 30 cells; clearing three leaves the 27 cubes the default limit asks for.
  Structure figure(2, 3, 5, true);
  for (const std::int32_t z : {2, 3, 4}) {
    figure.cell(1, 2, z) = false;  // 27 cubes left
  }
  // Marks number the cells of the box, empty ones included, as x * 15 + y * 5 + z: 6 is (0, 1, 1)
  // and 21 is (1, 1, 1).
  const FigureMarks marks{{'T', {0, 1, 2, 6}}, {'V', {15, 20, 21}}};
  const std::string picture = writePicture(figure, marks);
  const FigureDrawing drawing = readPicture(picture, pieceLetters);
  EXPECT_EQ(drawing.figure, figure);
  EXPECT_EQ(drawing.marks, marks);

  std::vector<std::string> layers;
  std::size_t start = 0;
  // Each line, the last one too, must end in '\n': stepping past it is what brings start to
  // picture.size() and ends the loop.
  while (start < picture.size()) {
    const std::size_t end = picture.find('\n', start);
    const std::string line = picture.substr(start, end - start);
    start = end + 1;
    if (line.rfind("Couche", 0) == 0) {
      layers.emplace_back();
    } else if (!line.empty()) {
      // A cell line ahead of the first heading would make back() below undefined, so the test
      // stops here instead.
      ASSERT_FALSE(layers.empty()) << picture;
      // The lines of a layer are joined without their ends, so a wrong line width has to be caught
      // before joining.
      EXPECT_EQ(line.size(), 5U) << line;
      layers.back() += line;
    }
  }
  ASSERT_EQ(layers.size(), 2U) << picture;
  EXPECT_EQ(layers[0],
            "TTT##"
            "#T###"
            "#####");
  EXPECT_EQ(layers[1],
            "V####"
            "VV###"
            "##...");

  // The marks are left out because a coordinate file refuses pre-placed pieces.
  EXPECT_EQ(readCoordinates(writeCoordinates(figure), Strictness::Lenient), figure);
}

TEST(FigureWriterTest, CoordinateFilesRefuseWhatTheyCannotHold) {
  // The count of 27 is right here, so only the length can be the reason for refusal.
  expectRefusal(Structure(27, 1, 1, true), {},
                "the figure is 27 cells long along x; a coordinate file holds at most 10 in each "
                "direction; write it as a picture");
  const Structure cube(3, 3, 3, true);
  expectRefusal(cube, {{'A', {0, 1, 3, 9}}, {'T', {4, 5, 6, 7}}},
                "the figure has pre-placed pieces (A, T), which a coordinate file cannot hold; "
                "write it as a picture");
  // This figure is also too long, 13 cells along y, so the message shows that the cube count is
  // reported ahead of the length.
  expectRefusal(Structure(2, 13, 1, true), {},
                "the figure has 26 cubes; a figure file holds exactly 27");
  EXPECT_THROW(writePicture(Structure(2, 2, 2, true)), std::invalid_argument);
  // The cells of the cube are numbered 0 to 26, so 27 is the first index outside the box.
  EXPECT_THROW(writePicture(cube, {{'V', {27}}}), std::invalid_argument);
}

// Every figure of the library: coordinates -> picture -> coordinates.
TEST(FigureWriterTest, LibraryFiguresRoundTrip) {
  const std::filesystem::path folder = std::filesystem::path(SOMA_SOURCE_DIR) / "figures";
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".txt") {
      continue;
    }
    SCOPED_TRACE(entry.path().string());
    const Structure figure(entry.path().string());
    const std::string picture = writePicture(figure);
    const FigureDrawing drawing = readPicture(picture, pieceLetters);
    EXPECT_EQ(drawing.figure, figure);
    EXPECT_TRUE(drawing.marks.empty());
    const std::string coordinates = writeCoordinates(drawing.figure);
    EXPECT_EQ(readCoordinates(coordinates, Strictness::Strict), figure);
    // 27 cubes at one per line need 26 separators; with the next check, this pins that no line end
    // follows the last cube.
    EXPECT_EQ(std::count(coordinates.begin(), coordinates.end(), '\n'), 26);
    EXPECT_NE(coordinates.back(), '\n');
  }
}

TEST(FigureWriterTest, PictureWithMarksRoundTrips) {
  const std::string displayed =
      "\n  Couche 1 :\n\n  A  A  Z\n  L  A  P\n  V  P  P\n"
      "\n  Couche 2 :\n\n  A  Z  Z\n  L  B  T\n  V  V  P\n"
      "\n  Couche 3 :\n\n  L  Z  T\n  L  B  T\n  B  B  T\n";
  const FigureDrawing drawing = readPicture(displayed, pieceLetters);
  const std::string written = writePicture(drawing.figure, drawing.marks);
  // The indents, the blanks between cells and the blank line under each heading are gone; one
  // blank line parts the layers.
  EXPECT_EQ(
      written,
      "Couche 1 :\nAAZ\nLAP\nVPP\n\nCouche 2 :\nAZZ\nLBT\nVVP\n\nCouche 3 :\nLZT\nLBT\nBBT\n");
  const FigureDrawing again = readPicture(written, pieceLetters);
  EXPECT_EQ(again.figure, drawing.figure);
  EXPECT_EQ(again.marks, drawing.marks);
  // Writing what was read back changes nothing more, so the compact form is stable.
  EXPECT_EQ(writePicture(again.figure, again.marks), written);
}

TEST(FigureWriterTest, WideFiguresRoundTripAsPictures) {
  // As a picture this is 27 layers of one cell each, a length that writeCoordinates refuses.
  const Structure bar(27, 1, 1, true);
  EXPECT_EQ(readPicture(writePicture(bar), pieceLetters).figure, bar);
  // The longest side is 9, so each coordinate stays within the 0 to 8 range and fits the limit of
  // 10 cells.
  const Structure wall(1, 3, 9, true);
  EXPECT_EQ(readCoordinates(writeCoordinates(wall), Strictness::Strict), wall);
}

// Another set of pieces: the writers take the readers' limit, write what those readers take back
// and refuse the rest with the reason.
TEST(FigureWriterTest, OtherSetsWriteWhatTheirReadersTakeBack) {
  const Structure bar(1, 1, 54, true);
  EXPECT_EQ(readPicture(writePicture(bar, {}, anyFileCubes), pieceLetters, anyFileCubes).figure,
            bar);
  const Structure slab(1, 3, 5, true);
  const CubeLimit fifteen{15, true};
  const std::string lines = writeCoordinates(slab, {}, fifteen);
  EXPECT_EQ(readFigure(lines, pieceLetters, fifteen).figure, slab);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 14);

  // Only the two end cells are filled: 2 cubes are within the 1 to 64 allowed, so the length of 70
  // is left as the sole reason for refusal.
  Structure apart(1, 1, 70, false);
  apart.cell(0, 0, 0) = true;
  apart.cell(0, 0, 69) = true;
  const struct {
    Structure figure;
    CubeLimit limit;
    std::string what;
  } refusals[] = {
      {Structure(1, 1, 65, true), anyFileCubes,
       "the figure has 65 cubes; a figure file holds from 1 to 64"},
      {Structure(1, 2, 8, true), fifteen,
       "the figure has 16 cubes; a figure file holds exactly 15"},
      {Structure(1, 1, 1, true), fifteen, "the figure has 1 cube; a figure file holds exactly 15"},
      {apart, anyFileCubes,
       "the figure is 70 cells long along z; a picture holds at most 64 in each direction"},
  };
  for (const auto& refusal : refusals) {
    try {
      writePicture(refusal.figure, {}, refusal.limit);
      ADD_FAILURE() << "written: " << refusal.what;
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(error.what(), refusal.what);
    }
  }
}

// The second copy of a piece is written in lower case, and the reader gives the same cases back.
TEST(FigureWriterTest, LowerCaseCellsStayLowerCase) {
  const Structure block(2, 2, 4, true);
  // Both copies share the capital letter's entry, and lower names the subset drawn in lower case.
  // Cells are numbered x * 8 + y * 4 + z, so 4 and 5 are the start of the second line, "Aa##",
  // with only 5 in lower case.
  const FigureMarks marks{{'A', {0, 1, 4, 5, 8, 9, 12, 13}}};
  const FigureMarks lower{{'A', {5, 8, 9, 13}}};
  const std::string picture = writePicture(block, marks, {16, true}, lower);
  EXPECT_EQ(picture, "Couche 1 :\nAA##\nAa##\n\nCouche 2 :\naa##\nAa##\n");
  const FigureDrawing drawing = readPicture(picture, pieceLetters, {16, true});
  EXPECT_EQ(drawing.marks, marks);
  EXPECT_EQ(drawing.lowerCase, lower);
  // Cell 2 carries no 'B' in marks, so asking for it in lower case is refused.
  EXPECT_THROW(writePicture(block, marks, {16, true}, {{'B', {2}}}), std::invalid_argument);
}

}  // namespace
}  // namespace soma
