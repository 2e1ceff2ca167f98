/*
 * Turns one figure into text in the coordinate or picture format and delivers it to standard
 * output or a file. The options are filled while the command line is parsed; the callback then
 * reads the figure against the chosen piece set, builds the whole text and writes it. The same set
 * serves reading and writing, as it sets the cube limit and decides which letters keep their case.
 * A failure becomes a line on the error stream and a raised exit status.
 */
#include "cli/convert_command.h"

#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "cli/figure_input.h"
#include "cli/figure_report.h"
#include "cli/figure_run.h"
#include "cli/file_name.h"
#include "cli/output_file.h"
#include "cli/piece_set_option.h"
#include "soma/pieces.h"
#include "structure/figure_error.h"
#include "structure/figure_writer.h"

namespace soma::cli {
namespace {

// The defaults are what a bare `soma convert FILE` uses; '-' as output means standard output.
struct ConvertOptions {
  std::string file;
  std::string format = "coordinates";
  std::string output = "-";
  PieceSetChoice set;
};

// The lower-case cells of the letters the set has two copies or more of, where
// the case tells one copy from the other; with one copy the case says nothing,
// and the picture writes the letter in upper case, as always.
FigureMarks copyCase(const FigureMarks& lowerCase, const PieceSet& pieces) {
  FigureMarks kept;
  for (const auto& [letter, cells] : lowerCase) {
    // A letter that names no piece is dropped too. With two copies of L and one of T, the cells of
    // L pass (2 > 1) and those of T do not.
    const std::optional<std::uint8_t> piece = pieceOfLetter(letter);
    if (piece && pieces.copies(*piece) > 1) {
      kept.emplace(letter, cells);
    }
  }
  return kept;
}

// The file in the chosen format, for the readers of the set to read back;
// throws std::invalid_argument when the format cannot hold the figure.
std::string converted(const ConvertOptions& options, const ReadFigure& input,
                      const PieceSet& pieces) {
  const FigureFile& figure = input.file;
  const CubeLimit limit = cubeLimitOf(pieces);
  if (options.format == "picture") {
    return writePicture(figure.figure, figure.marks, limit, copyCase(figure.lowerCase, pieces));
  }
  // The format is not tested again here: the check on --to lets just the two names through.
  return writeCoordinates(figure.figure, figure.marks, limit);
}

void runConvert(const ConvertOptions& options, CommandIo& io) {
  // Stands outside the try below, so an exception from choosing the pieces goes on to the caller
  // instead of being worded as a fault of the figure.
  const PieceSet pieces = options.set.pieces();
  const std::optional<ReadFigure> input =
      reportedReading(io, options.file, readFigureOrCode(options.file, pieces));
  if (!input) {
    return;
  }
  try {
    // The text is complete before either destination is touched, so a figure the format refuses
    // leaves standard output empty and OUT as it was.
    const std::string text = converted(options, *input, pieces);
    if (options.output == "-") {
      io.out << text << std::flush;
    } else {
      replaceFile(options.output, text);
    }
  } catch (const std::invalid_argument& refusal) {
    writeLine(io.err, shownName(options.file) + ": cannot be written as " + options.format + ": " +
                          refusal.what());
    io.raise(kBadInput);
  } catch (const std::runtime_error& failure) {
    // This message goes out as it is, without the figure's name. std::invalid_argument is no
    // runtime_error, so the two handlers do not overlap.
    writeLine(io.err, failure.what());
    io.raise(kBadInput);
  }
}

}  // namespace

void addConvertCommand(CLI::App& soma, CommandIo& io) {
  // Shared with the callback, which runs after this function has returned; CLI11 also holds
  // references to the fields until it writes the parsed values into them.
  auto options = std::make_shared<ConvertOptions>();
  CLI::App* convert = soma.add_subcommand("convert", "Write a figure in the other file format");
  convert->add_option("FILE", options->file, "Figure file ('-' is standard input) or code")
      ->type_name("")
      ->required();
  convert->add_option("--to", options->format, "coordinates (default) or picture")
      ->type_name("FORMAT")
      ->check(CLI::Validator(
          [](const std::string& format) {
            // An empty string accepts the value; any other becomes the text of the usage error.
            return format == "coordinates" || format == "picture"
                       ? std::string()
                       : soma::quoted(format) + " is not a format: give coordinates or picture";
          },
          ""));
  convert->add_option("-o,--output", options->output, "Write to OUT (default: standard output)")
      ->type_name("OUT");
  addPieceSetOptions(*convert, options->set);
  convert->footer(
      "Reads FILE in either format and writes it in the one --to names:\n"
      "  coordinates  the file the dialogue reads: one line x,y,z per cube, 27 lines,\n"
      "               no line break after the last. It cannot hold a figure wider\n"
      "               than 10 cells in some direction, nor pre-placed pieces: such a\n"
      "               figure is refused.\n"
      "  picture      the figure drawn layer by layer from the bottom up, a\n"
      "               'Couche k :' line before each layer, '#' a cube, '.' an empty\n"
      "               cell, a piece's letter where the file placed that piece.\n"
      "FILE may also be a figure's code, as soma identify prints it (v1-a-3x3x3-zzzzzr):\n"
      "a FILE that names no file and begins with v, a number and '-' is read as a code,\n"
      "the figure in the placing the code describes. An existing file always wins.\n"
      "With --pieces or --sets the figure has as many cubes as those pieces (one\n"
      "line per cube in coordinates), and a picture keeps a letter's lower case\n"
      "where the set has two copies of that piece.\n"
      "OUT is written whole or not at all: the text goes to a temporary file beside\n"
      "it, renamed to OUT once complete. OUT '-' is standard output.\n"
      "\n"
      "Exit status: 0 on success; 1 when FILE could not be read, is not a figure nor\n"
      "a figure's code, or cannot be written in that format, or OUT cannot be\n"
      "written; 2 for a usage error.\n"
      "\n"
      "Examples:\n"
      "  soma convert --to picture figures/camel.txt\n"
      "  soma convert --to picture -o camel-picture.txt figures/camel.txt\n"
      "  soma convert -o camel.txt camel-picture.txt\n"
      "  soma convert --to picture v1-a-3x3x3-zzzzzr\n"
      "  soma convert --sets 2 --to picture figures/sets/box-2x3x9.txt");
  convert->callback([options, &io] { runConvert(*options, io); });
}

}  // namespace soma::cli
