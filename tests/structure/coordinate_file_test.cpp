// The coordinate reader as the command line meets it: each kind of bad file
// with the exact message and position a user gets, the lenient reader's one
// allowance, and the strict reader agreeing with the dialogue's entry point.
#include "structure/coordinate_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "structure/figure_error.h"
#include "structure/file_limits.h"
#include "structure/structure.h"

namespace soma {
namespace {

// The 3 x 3 x 3 cube, one line per cube, x slowest; line 27 is "2,2,2".
std::vector<std::string> cubeLines() {
  std::vector<std::string> lines;
  for (int i = 0; i < 27; ++i) {
    lines.push_back(std::to_string(i / 9) + "," + std::to_string(i / 3 % 3) + "," +
                    std::to_string(i % 3));
  }
  return lines;
}

// The line end goes only between lines, never after the last one. The strict reader refuses a line
// end after the 27th cube, so a test that wants one appends it by hand.
std::string joined(const std::vector<std::string>& lines, const std::string& lineEnd = "\n") {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      text += lineEnd;
    }
    text += lines[i];
  }
  return text;
}

std::vector<std::string> firstCubeLines(std::size_t count) {
  std::vector<std::string> lines = cubeLines();
  // The count must be at most 27, since resize would fill up a longer list with empty strings
  // rather than cubes.
  lines.resize(count);
  return lines;
}

// The cube file with its line `number` (from 1) replaced.
std::string cubeWithLine(std::size_t number, const std::string& line) {
  std::vector<std::string> lines = cubeLines();
  // The count from 1 matches the line numbers in the error messages. at() throws for 0 or for
  // anything above 27, so a mistyped case cannot write outside the list.
  lines.at(number - 1) = line;
  return joined(lines);
}

// Tells which readers must refuse the text. For StrictOnly and LenientOnly the other reader is not
// run at all, so such a case says nothing about whether that reader accepts the text or refuses it
// with another message.
enum class Readers { Both, StrictOnly, LenientOnly };

// Line and column count from 1. A column of 0 marks a fault of the line or the file as a whole,
// and the position in what() then leaves the column out.
struct BadFile {
  std::string name;
  std::string text;
  Readers readers;
  std::size_t line;
  std::size_t column;
  std::string message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadFile. Without it a failing case would be printed in some general form instead of by its name,
// and some of the texts are very long.
void PrintTo(const BadFile& c, std::ostream* os) {
  *os << c.name;
}

class BadCoordinateFileTest : public testing::TestWithParam<BadFile> {};

TEST_P(BadCoordinateFileTest, NamesTheFaultAndWhereItIs) {
  const BadFile& c = GetParam();
  for (const Strictness strictness : {Strictness::Strict, Strictness::Lenient}) {
    // With Both out of the way, the two equalities agree exactly when the case names the current
    // reader: StrictOnly with Strict gives true == true, LenientOnly with Lenient gives false ==
    // false, and a mixed pair differs and is skipped.
    const bool refuses = c.readers == Readers::Both ||
                         (c.readers == Readers::StrictOnly) == (strictness == Strictness::Strict);
    if (!refuses) {
      continue;
    }
    SCOPED_TRACE(strictness == Strictness::Strict ? "strict" : "lenient");
    try {
      readCoordinates(c.text, strictness);
      // Reached only if no exception was thrown. The failure is recorded without ending the test,
      // so the loop still goes on to the other reader.
      ADD_FAILURE() << "accepted";
    } catch (const FigureError& error) {
      EXPECT_EQ(error.message(), c.message);
      EXPECT_EQ(error.line(), c.line);
      EXPECT_EQ(error.column(), c.column);
      const std::string position = "line " + std::to_string(c.line) +
                                   (c.column == 0 ? "" : ", column " + std::to_string(c.column));
      EXPECT_EQ(error.what(), position + ": " + c.message);
    }
  }
}

const std::string kLineHolds = "a line holds x,y,z, three whole numbers from 0 to 9";
// Follows the quoted field directly, hence the leading space. The quotes belong to each case
// because the field may be shown escaped or cut short.
const std::string kNotANumber = " is not a whole number from 0 to 9";
const std::string kBlankAfter = "; blanks may come before a number, not after it";

INSTANTIATE_TEST_SUITE_P(
    Files, BadCoordinateFileTest,
    testing::Values(
        BadFile{"NotWhole", cubeWithLine(5, "0,1.5,2"), Readers::Both, 5, 3, "'1.5'" + kNotANumber},
        BadFile{"AboveNine", cubeWithLine(1, "3,0,10"), Readers::Both, 1, 5, "'10'" + kNotANumber},
        BadFile{"BelowZero", cubeWithLine(2, "-1,0,2"), Readers::Both, 2, 1, "'-1'" + kNotANumber},
        BadFile{"Hex", cubeWithLine(3, "0x3,0,9"), Readers::Both, 3, 1, "'0x3'" + kNotANumber},
        BadFile{"SignAlone", cubeWithLine(3, "+,0,0"), Readers::Both, 3, 1, "'+'" + kNotANumber},
        BadFile{"Semicolons", cubeWithLine(1, "3;0;9"), Readers::Both, 1, 1,
                "'3;0;9'" + kNotANumber},
        BadFile{"NonAscii", cubeWithLine(4, "3,0,\xC3\xA9"), Readers::Both, 4, 5,
                "'\\xC3\\xA9'" + kNotANumber},
        BadFile{"NulByte", cubeWithLine(4, std::string("3,0,9\0", 6)), Readers::Both, 4, 5,
                "'9\\x00'" + kNotANumber},
        BadFile{"HugeField", cubeWithLine(2, "1," + std::string(100000, '7') + ",1"), Readers::Both,
                2, 3, "'7777777777777777...'" + kNotANumber},
        BadFile{"BlankBeforeComma", cubeWithLine(1, "3 ,0,9"), Readers::StrictOnly, 1, 2,
                "a blank after the number 3" + kBlankAfter},
        BadFile{"TabAtLineEnd", cubeWithLine(1, "3,0,09\t"), Readers::StrictOnly, 1, 7,
                "a tab after the number 09" + kBlankAfter},
        BadFile{"CarriageReturnAtFileEnd", joined(cubeLines()) + "\r", Readers::StrictOnly, 27, 6,
                "a carriage return after the number 2" + kBlankAfter},
        BadFile{"CarriageReturnOnly", joined(cubeLines(), "\r"), Readers::Both, 1, 6,
                "a carriage return without a line feed; end lines with LF or CR LF"},
        BadFile{"ByteOrderMark", "\xEF\xBB\xBF" + joined(cubeLines()), Readers::Both, 1, 1,
                "a byte-order mark; save the file as plain ASCII text"},
        BadFile{"TrailingComma", cubeWithLine(6, "3,0,9,"), Readers::Both, 6, 6,
                "a comma after the third number; a line holds exactly x,y,z"},
        BadFile{"FourNumbers", cubeWithLine(6, "3, 0, 9, 4"), Readers::Both, 6, 8,
                "a comma after the third number; a line holds exactly x,y,z"},
        BadFile{"TwoNumbers", cubeWithLine(7, "3,0"), Readers::Both, 7, 0,
                "only 2 numbers; " + kLineHolds},
        BadFile{"OneNumber", cubeWithLine(7, ",4,"), Readers::Both, 7, 0,
                "only 1 number; " + kLineHolds},
        BadFile{"CommasOnly", cubeWithLine(8, ",,,"), Readers::Both, 8, 0,
                "no number; " + kLineHolds},
        BadFile{"LineOfBlanks", cubeWithLine(9, " "), Readers::StrictOnly, 9, 1,
                "only blanks where a number should be; " + kLineHolds},
        BadFile{"BlankField", cubeWithLine(9, "3,\t ,0,9"), Readers::StrictOnly, 9, 3,
                "only blanks where a number should be; " + kLineHolds},
        BadFile{"Empty", "", Readers::Both, 1, 0,
                "the file holds no cube; a figure has exactly 27, one x,y,z line each"},
        BadFile{"EmptyLinesOnly", "\n\r\n\n", Readers::Both, 4, 0,
                "the file holds no cube; a figure has exactly 27, one x,y,z line each"},
        BadFile{"TwentySixLines", joined(firstCubeLines(26)), Readers::Both, 26, 0,
                "the file ends after 26 cubes; a figure has exactly 27"},
        BadFile{"TwentySixLinesAndLineEnd", joined(firstCubeLines(26)) + "\n", Readers::Both, 27, 0,
                "the file ends after 26 cubes; a figure has exactly 27"},
        BadFile{"OneLine", "1,1,1", Readers::Both, 1, 0,
                "the file ends after 1 cube; a figure has exactly 27"},
        BadFile{"FinalLineEnd", joined(cubeLines()) + "\n", Readers::StrictOnly, 27, 6,
                "a line break after the 27th cube; the file must end right after its last number"},
        BadFile{"FinalCrLf", joined(cubeLines(), "\r\n") + "\r\n", Readers::StrictOnly, 27, 6,
                "a line break after the 27th cube; the file must end right after its last number"},
        BadFile{"TwentyEightLinesStrict", joined(cubeLines()) + "\n0,0,0", Readers::StrictOnly, 27,
                6,
                "a line break after the 27th cube; the file must end right after its last number"},
        BadFile{"TwentyEightLines", joined(cubeLines()) + "\n\n0,0,0\n", Readers::LenientOnly, 29,
                0, "a 28th cube; a figure has exactly 27"},
        BadFile{"TwentyEighthLineIndented", joined(cubeLines()) + "\n  ,3,3,3",
                Readers::LenientOnly, 28, 0, "a 28th cube; a figure has exactly 27"},
        BadFile{"WordsAfterLastCube", joined(cubeLines()) + "\n  the end\n", Readers::LenientOnly,
                28, 3,
                "'the end' after the 27th cube; only empty lines and comments may follow it"},
        BadFile{"FourthNumber", cubeWithLine(6, "3 0 9 4"), Readers::LenientOnly, 6, 7,
                "'4' after the third number; a line holds exactly x,y,z"},
        BadFile{"CommaAfterBlanks", cubeWithLine(6, "3 0 9 ,"), Readers::LenientOnly, 6, 7,
                "a comma after the third number; a line holds exactly x,y,z"},
        BadFile{
            "CommentAfterNumbers", cubeWithLine(4, "1 1 1 # the centre"), Readers::LenientOnly, 4,
            7, "a comment after a number; a comment takes a line of its own, starting with # or ;"},
        BadFile{"CarriageReturnOnlyInComments", "# drawn\rby hand\n" + joined(cubeLines()),
                Readers::LenientOnly, 1, 8,
                "a carriage return without a line feed; end lines with LF or CR LF"},
        BadFile{"PastTheSizeLimit", "0,0,0\n" + std::string(fileByteLimit, '\n'),
                Readers::LenientOnly, fileByteLimit - 4, 1,
                "more than 1 MiB, which no figure file needs; this is not a figure file"}));

TEST(CoordinateFileTest, RepeatedCubeIsRefusedOnlyByTheLenientReader) {
  std::vector<std::string> lines = cubeLines();
  // Index 13 held 1,1,1, which is now named nowhere, so the 27 cube lines fill only 26 different
  // cells. The sign, blank and leading zero show that cubes are compared by value and not by
  // spelling.
  lines[13] = "+0, 01,2";  // the cube 0,1,2 of line 6, written otherwise
  lines.insert(lines.begin() + 2, "");
  const std::string text = joined(lines);
  // The dialogue's reader sets the cell again and keeps 26 cubes.
  EXPECT_EQ(readCoordinates(text, Strictness::Strict).filledCount(), 26);
  try {
    readCoordinates(text, Strictness::Lenient);
    ADD_FAILURE() << "accepted";
  } catch (const FigureError& error) {
    // Here what() runs straight from the line number into the message, without the colon that the
    // cases of the table have.
    EXPECT_STREQ(error.what(), "line 15 repeats the cube 0,1,2 of line 7");
    EXPECT_EQ(error.message(), "repeats the cube 0,1,2 of line 7");
    EXPECT_EQ(error.line(), 15U);
    EXPECT_EQ(error.column(), 0U);
  }
}

// What people write that the dialogue refuses: each reads to the cube on
// the command line, and the dialogue's reader stays strict.
TEST(CoordinateFileTest, LenientReaderTakesFilesAsPeopleWriteThem) {
  const Structure cube(3, 3, 3, true);
  // Unlike joined(), this puts the line end after the last cube too. That alone makes the strict
  // reader refuse the variant with ", ", whose blanks all stand before numbers, where that reader
  // allows them.
  const auto cubeWritten = [](const std::string& comma, const std::string& lineEnd) {
    std::string text;
    for (int i = 0; i < 27; ++i) {
      text += std::to_string(i / 9) + comma + std::to_string(i / 3 % 3) + comma +
              std::to_string(i % 3) + lineEnd;
    }
    return text;
  };
  const std::string plain = joined(cubeLines());
  for (const std::string& text : {
           cubeWritten(" ", "\n"),
           cubeWritten("\t", "\r\n"),
           cubeWritten(", ", "\n"),
           cubeWritten(" ,", "  \n"),
           cubeWritten("  ", " \t\r\n"),
           "# the cube, by hand\n; x y z\n   # indented\n" + plain,
           "\n  \n" + cubeWritten(",", "\n \t\n;\n"),
           plain + "\n\n  \t\n# the end\n ; really\n\n",
       }) {
    // PrintToString escapes tabs and line ends, so a failure shows which variant was read.
    SCOPED_TRACE(testing::PrintToString(text));
    EXPECT_EQ(readCoordinates(text, Strictness::Lenient), cube);
    EXPECT_THROW(readCoordinates(text, Strictness::Strict), FigureError);
  }
}

// The limit counts every byte, so a file exactly that long is still read.
TEST(CoordinateFileTest, LenientReaderTakesAFileUpToTheSizeLimit) {
  const std::string cube = joined(cubeLines()) + "\n";
  // The cube takes 27 lines of 6 bytes, 162 in all, and line feeds fill the rest up to exactly
  // fileByteLimit.
  const std::string longest = cube + std::string(fileByteLimit - cube.size(), '\n');
  EXPECT_EQ(readCoordinates(longest, Strictness::Lenient), Structure(3, 3, 3, true));
  // One more empty line would be harmless in a shorter file, so only the size can cause this
  // refusal.
  EXPECT_THROW(readCoordinates(longest + "\n", Strictness::Lenient), FigureError);
}

TEST(CoordinateFileTest, LenientReaderAcceptsLineEndsAfterTheLastCube) {
  // The strict reader's result serves as the reference, so the comparisons below also show that
  // both readers build the same figure.
  const Structure cube = readCoordinates(joined(cubeLines()), Strictness::Strict);
  EXPECT_EQ(cube.filledCount(), 27);
  for (const std::string ending : {"", "\n", "\r\n", "\n\n\n", "\r\n\r\n\n"}) {
    SCOPED_TRACE(testing::PrintToString(ending));
    EXPECT_EQ(readCoordinates(joined(cubeLines()) + ending, Strictness::Lenient), cube);
    // Paired with an ending of bare line feeds, this also covers a file that mixes both kinds of
    // line end.
    EXPECT_EQ(readCoordinates(joined(cubeLines(), "\r\n") + ending, Strictness::Lenient), cube);
  }
}

TEST(CoordinateFileTest, BothReadersAcceptWhatTheDialogueAccepts) {
  // Blanks and tabs before numbers, signs, leading zeros, empty fields and
  // empty lines before and between the cube lines; the figure moved to 0.
  std::vector<std::string> lines(27);
  for (int i = 0; i < 27; ++i) {
    // The first line becomes " +4,\t00,,7": x runs from 4 to 6 and z from 7 to 9, the highest
    // number allowed. The doubled comma leaves an empty field, which is passed over and not
    // counted as a number.
    lines[static_cast<std::size_t>(i)] = " +" + std::to_string(i / 9 + 4) + ",\t0" +
                                         std::to_string(i / 3 % 3) + ",," +
                                         std::to_string(i % 3 + 7);
  }
  // No line end follows the last cube, since the strict reader would refuse it.
  const std::string text = "\n\r\n" + joined(lines, "\n\n");
  for (const Strictness strictness : {Strictness::Strict, Strictness::Lenient}) {
    const Structure figure = readCoordinates(text, strictness);
    EXPECT_EQ(figure, Structure(3, 3, 3, true));
  }
}

// Every figure of the library reads the same through the dialogue's entry
// point and both readers.
TEST(CoordinateFileTest, LibraryFiguresReadAlike) {
  const std::filesystem::path folder = std::filesystem::path(SOMA_SOURCE_DIR) / "figures";
  std::size_t read = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".txt") {
      continue;
    }
    SCOPED_TRACE(entry.path().string());
    const Structure dialogue(entry.path().string());
    // Binary mode hands the readers the bytes as they are stored, with no translation of line
    // ends.
    std::FILE* file = std::fopen(entry.path().c_str(), "rb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(readCoordinates(file, Strictness::Strict), dialogue);
    // Both readers share one handle, and the first has already read from it. Without the rewind
    // the second would not start at the first cube.
    std::rewind(file);
    EXPECT_EQ(readCoordinates(file, Strictness::Lenient), dialogue);
    std::fclose(file);
    ++read;
  }
  // Guards against a loop that compared nothing, for instance in a folder without .txt files. It
  // is a lower bound, so adding figures does not break the test.
  EXPECT_GE(read, 19U);
}

}  // namespace
}  // namespace soma
