#include "cli/convert_command.h"

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "cli/figure_input.h"
#include "cli/figure_report.h"
#include "cli/file_name.h"
#include "cli/output_file.h"
#include "structure/figure_error.h"
#include "structure/figure_writer.h"

namespace soma::cli {
namespace {

struct ConvertOptions {
  std::string file;
  std::string format = "coordinates";
  std::string output = "-";
};

// The file in the chosen format; throws std::invalid_argument when the
// format cannot hold the figure.
std::string converted(const ConvertOptions& options, const FigureInput& input) {
  const FigureFile& figure = input.file;
  if (options.format == "picture") {
    return writePicture(figure.figure, figure.marks);
  }
  return writeCoordinates(figure.figure, figure.marks);
}

void runConvert(const ConvertOptions& options, CommandIo& io) {
  InputResult input = readFigureInput(options.file);
  if (const auto* problem = std::get_if<InputProblem>(&input)) {
    writeLine(io.err, problem->diagnostic(options.file));
    io.raise(kBadInput);
    return;
  }
  try {
    const std::string text = converted(options, std::get<FigureInput>(input));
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
    writeLine(io.err, failure.what());
    io.raise(kBadInput);
  }
}

}  // namespace

void addConvertCommand(CLI::App& soma, CommandIo& io) {
  auto options = std::make_shared<ConvertOptions>();
  CLI::App* convert = soma.add_subcommand("convert", "Write a figure in the other file format");
  convert->add_option("FILE", options->file, "Figure file ('-' is standard input)")
      ->type_name("")
      ->required();
  convert->add_option("--to", options->format, "coordinates (default) or picture")
      ->type_name("FORMAT")
      ->check(CLI::Validator(
          [](const std::string& format) {
            return format == "coordinates" || format == "picture"
                       ? std::string()
                       : soma::quoted(format) + " is not a format: give coordinates or picture";
          },
          ""));
  convert->add_option("-o,--output", options->output, "Write to OUT (default: standard output)")
      ->type_name("OUT");
  convert->footer(
      "Reads FILE in either format and writes it in the one --to names:\n"
      "  coordinates  the file the dialogue reads: one line x,y,z per cube, 27 lines,\n"
      "               no line break after the last. It cannot hold a figure wider\n"
      "               than 10 cells in some direction, nor pre-placed pieces: such a\n"
      "               figure is refused.\n"
      "  picture      the figure drawn layer by layer from the bottom up, a\n"
      "               'Couche k :' line before each layer, '#' a cube, '.' an empty\n"
      "               cell, a piece's letter where the file placed that piece.\n"
      "OUT is written whole or not at all: the text goes to a temporary file beside\n"
      "it, renamed to OUT once complete. OUT '-' is standard output.\n"
      "\n"
      "Exit status: 0 on success; 1 when FILE could not be read, is not a figure or\n"
      "cannot be written in that format, or OUT cannot be written; 2 for a usage error.\n"
      "\n"
      "Examples:\n"
      "  soma convert --to picture figures/camel.txt\n"
      "  soma convert --to picture -o camel-picture.txt figures/camel.txt\n"
      "  soma convert -o camel.txt camel-picture.txt");
  convert->callback([options, &io] { runConvert(*options, io); });
}

}  // namespace soma::cli
