/*
 * Identifies the figure in each file named on the command line and prints its code, symmetries and
 * catalogue entry, or sorts the files into groups of one figure. The catalogue is loaded once,
 * before the first file is read, and a catalogue that cannot be read ends the command there. Files
 * are then taken in argument order, each becoming an identity or a problem. Without --group a
 * result is printed as soon as it is known and then dropped; with it the results are kept until
 * the last file is read, because a file is described by its relation to the first of its group.
 */
#include "cli/identify_command.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "answer/figure_catalogue.h"
#include "answer/figure_identity.h"
#include "cli/catalogue_file.h"
#include "cli/figure_input.h"
#include "cli/figure_report.h"
#include "cli/file_name.h"
#include "cli/piece_set_option.h"
#include "render/identity_text.h"
#include "structure/figure_error.h"

namespace soma::cli {
namespace {

// Filled by the command-line parser, which is bound to these fields, and read once parsing is
// over.
struct IdentifyOptions {
  std::vector<std::string> files;
  bool json = false;
  bool group = false;
  std::string catalogue;  // empty: the installed one
  PieceSetChoice pieces;
};

// With read false the catalogue is an empty one, so lookups can run as usual and the text output
// is told that nothing was loaded. file stays null for a catalogue given by the user, whose text
// is handed to FigureCatalogue directly.
struct LoadedCatalogue {
  FigureCatalogue catalogue;
  bool read = false;
  std::unique_ptr<MappedFile> file;  // the installed catalogue's text, which catalogue views
};

// The installed catalogue was checked whole when it was made (its up-to-date test) and is only
// searched, mapped, so that a run reads no more of it than its lookups; a catalogue given is
// checked line by line, since it may have been edited by hand.
LoadedCatalogue catalogueOf(const IdentifyOptions& options, const std::filesystem::path& path) {
  if (!options.catalogue.empty()) {
    return LoadedCatalogue{FigureCatalogue(wholeFile(path.string())), true, nullptr};
  }
  auto file = std::make_unique<MappedFile>(path.string());
  FigureCatalogue catalogue = FigureCatalogue::viewing(file->text());
  // The view stays good through this move: moving the unique_ptr hands over the pointer and leaves
  // the MappedFile where it is. The two have to travel together, as the catalogue must not be used
  // once file is gone.
  return LoadedCatalogue{std::move(catalogue), true, std::move(file)};
}

// The catalogue to look figures up in, or nothing after its fault on standard error.
std::optional<LoadedCatalogue> loadCatalogue(const IdentifyOptions& options, CommandIo& io) {
  // There are three outcomes: a loaded catalogue, an empty one with read false when no installed
  // catalogue is found, and nothing when loading failed. Only the last raises the exit status, so
  // a missing installed catalogue still lets figures be identified, without names.
  const std::filesystem::path path =
      options.catalogue.empty() ? installedCatalogue() : std::filesystem::path(options.catalogue);
  // Passing an error code keeps exists from throwing; a path that cannot be examined counts as
  // missing. The value itself is not looked at.
  std::error_code unknown;
  // A path given with --catalogue skips this test, so trouble with it is met in catalogueOf and
  // not passed over as a missing default.
  if (options.catalogue.empty() && (path.empty() || !std::filesystem::exists(path, unknown))) {
    writeLine(io.err, "soma: no catalogue at " + shownName(path.string()) +
                          ": figures are not looked up (give one with --catalogue FILE)");
    return LoadedCatalogue{};
  }
  const std::string name = shownName(path.string());
  try {
    return catalogueOf(options, path);
  } catch (const CatalogueError& fault) {
    writeLine(io.err, name + ":" + std::to_string(fault.line()) + ": " + fault.what());
  } catch (const std::runtime_error& failure) {
    writeLine(io.err, name + ": " + failure.what());
  }
  io.raise(kBadInput);
  return std::nullopt;
}

// The pointer to member says which count to take, so one function serves both fields: for a first
// entry with 11520 solutions and 240 distinct, &CatalogueEntry::distinct gives 240. Just the first
// known entry is asked, the one whose name identityJson puts in "name", so name and counts agree.
// With no entry the result is null, not 0, which would read as a figure without solutions.
nlohmann::json countOrNull(const FigureIdentity& identity, std::uint64_t CatalogueEntry::*count) {
  return identity.known.empty() ? nlohmann::json(nullptr)
                                : nlohmann::json(identity.known.front().*count);
}

nlohmann::json identityJson(const std::string& file, const FigureIdentity& identity) {
  const Structure& figure = identity.figure;
  nlohmann::json names = nlohmann::json::array();
  for (const CatalogueEntry& entry : identity.known) {
    names.push_back(entry.name);
  }
  // The keys are the same whether or not the figure is known: an unknown one has null for name,
  // match and both counts, and [] for names. Both arms of each conditional are made JSON values
  // because they need a common type.
  return {{"file", nameJson(file)},
          {"code", identity.code},
          {"box", {figure.dimX(), figure.dimY(), figure.dimZ()}},
          {"cubes", figure.filledCount()},
          {"turns", identity.form.turns},
          {"mirrors", identity.form.mirrors},
          {"symmetry", identity.symmetryClass},
          {"chiral", identity.form.chiral()},
          {"mirror_code", identity.mirrorCode},
          {"name", names.empty() ? nlohmann::json(nullptr) : names.front()},
          {"names", names},
          {"match", identity.match == CatalogueMatch::None
                        ? nlohmann::json(nullptr)
                        : nlohmann::json(std::string(matchName(identity.match)))},
          {"solutions", countOrNull(identity, &CatalogueEntry::solutions)},
          {"distinct", countOrNull(identity, &CatalogueEntry::distinct)}};
}

nlohmann::json problemJson(const std::string& file, const FigureProblem& problem) {
  nlohmann::json object = {{"file", nameJson(file)}, {"code", nullptr}, {"error", problem.what}};
  if (problem.line != 0) {
    object["line"] = problem.line;
  }
  if (problem.column != 0) {
    object["column"] = problem.column;
  }
  return object;
}

// One file read and identified, or the problem it gave.
struct Identified {
  std::optional<FigureIdentity> identity;
  FigureProblem problem;
};

Identified identifyFile(const IdentifyOptions& options, std::size_t item, const PieceSet& pieces,
                        const FigureCatalogue& catalogue) {
  // Asked before anything is read, since standard input can be consumed only once; a repeated use
  // becomes this item's problem and the other items go on.
  if (std::optional<FigureProblem> repeated = repeatedStandardInput(options.files, item)) {
    return {std::nullopt, std::move(*repeated)};
  }
  FigureReading reading = readFigureOrCode(options.files[item], pieces);
  if (const auto* problem = std::get_if<FigureProblem>(&reading)) {
    return {std::nullopt, *problem};
  }
  // A reference into reading, which therefore has to live until the identity has been made.
  const FigureFile& file = std::get<ReadFigure>(reading).file;
  // A fault in the catalogue is turned into the problem of this one file, so the run continues
  // with the next. Its line number goes into the message while the problem's own line and column
  // stay 0, because those would point into the figure file.
  try {
    return {identifyFigure(file.figure, file.origin, catalogue), {}};
  } catch (const CatalogueError& fault) {
    // Only the installed catalogue, taken unchecked, can show a faulty line this late.
    return {std::nullopt, FigureProblem{"the catalogue's line " + std::to_string(fault.line()) +
                                            ": " + fault.what(),
                                        0, 0, FigureProblem::Kind::Unread}};
  }
}

// The diagnostic of a file that gave no figure, and its JSON object when asked.
void reportProblem(const IdentifyOptions& options, std::size_t item, const FigureProblem& problem,
                   CommandIo& io) {
  writeLine(io.err, diagnosticOf(problem, options.files[item]));
  io.raise(kBadInput);
  if (options.json) {
    writeJsonLine(io.out, problemJson(options.files[item], problem));
  }
}

// Groups in the order of their first file: group numbers from 1, and each file's first file.
struct Grouping {
  std::vector<std::size_t> group;
  std::vector<std::size_t> first;
};

Grouping groupFiles(const std::vector<Identified>& files) {
  Grouping grouping{std::vector<std::size_t>(files.size(), 0),
                    std::vector<std::size_t>(files.size(), 0)};
  std::map<std::string, std::size_t> firstOfKey;
  std::size_t groups = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (!files[i].identity) {
      continue;
    }
    // emplace stores i only when the key is new and otherwise returns the entry already there, so
    // the map keeps the earliest file of each key. Files with keys A, B, A give first 0, 1, 0 and
    // group 1, 2, 1.
    const auto [at, isNew] = firstOfKey.emplace(groupKeyOf(*files[i].identity), i);
    grouping.first[i] = at->second;
    // For a known key the first file lies earlier in the list, so its group number has already
    // been set.
    grouping.group[i] = isNew ? ++groups : grouping.group[at->second];
  }
  return grouping;
}

// Needs an item that has an identity. The first file of a group shows its code; a later one shows
// how it stands to that file, with its own identity passed first to relationOf.
std::string groupText(const IdentifyOptions& options, const std::vector<Identified>& files,
                      const Grouping& grouping, std::size_t item) {
  const std::size_t first = grouping.first[item];
  std::string text = "group " + std::to_string(grouping.group[item]) + ", ";
  if (first == item) {
    return text + files[item].identity->code;
  }
  const FigureRelation relation = relationOf(*files[item].identity, *files[first].identity);
  const std::string reference = shownName(options.files[first]);
  switch (relation) {
    case FigureRelation::Same:
      return text + "the same as " + reference;
    case FigureRelation::Moved:
      return text + "moved from " + reference;
    case FigureRelation::Turned:
      return text + "turned from " + reference;
    // Whatever is not one of the three relations above is worded as mirrored, so a new kind of
    // relation needs its own case here.
    default:
      return text + "mirrored from " + reference;
  }
}

void reportGroups(const IdentifyOptions& options, const std::vector<Identified>& files,
                  CommandIo& io) {
  const Grouping grouping = groupFiles(files);
  for (std::size_t item = 0; item < files.size(); ++item) {
    if (!files[item].identity) {
      // runIdentify leaves problems unreported while grouping, so they are written here, in their
      // place among the results.
      reportProblem(options, item, files[item].problem, io);
      continue;
    }
    if (!options.json) {
      writeLine(io.out,
                shownName(options.files[item]) + ": " + groupText(options, files, grouping, item));
      continue;
    }
    const std::size_t first = grouping.first[item];
    nlohmann::json object = identityJson(options.files[item], *files[item].identity);
    // The group fields are added to the same object that is printed without --group. The first
    // file of a group gets the relation "first" without a comparison, and names itself as the
    // reference.
    object["group"] = grouping.group[item];
    object["relation"] =
        first == item ? "first"
                      : relationName(relationOf(*files[item].identity, *files[first].identity));
    object["reference"] = nameJson(options.files[first]);
    writeJsonLine(io.out, object);
  }
}

void runIdentify(const IdentifyOptions& options, CommandIo& io) {
  const std::optional<LoadedCatalogue> loaded = loadCatalogue(options, io);
  if (!loaded) {
    return;
  }
  // Built once, after the catalogue has loaded, and used for reading each of the files.
  const PieceSet pieces = options.pieces.pieces();
  std::vector<Identified> files;
  for (std::size_t item = 0; item < options.files.size(); ++item) {
    files.push_back(identifyFile(options, item, pieces, loaded->catalogue));
    if (options.group) {
      continue;  // a group is known once every file is read
    }
    if (!files.back().identity) {
      reportProblem(options, item, files.back().problem, io);
    } else if (options.json) {
      writeJsonLine(io.out, identityJson(options.files[item], *files.back().identity));
    } else {
      writeLine(io.out, shownName(options.files[item]) + ": " +
                            identityText(*files.back().identity, loaded->read));
    }
    files.back() = {};  // a long list keeps no figure it has printed
  }
  if (options.group) {
    reportGroups(options, files, io);
  }
}

}  // namespace

void addIdentifyCommand(CLI::App& soma, CommandIo& io) {
  // Shared because the options must outlive this function: the parser writes into them later, and
  // the copy held by the callback keeps them alive until then.
  auto options = std::make_shared<IdentifyOptions>();
  CLI::App* identify =
      soma.add_subcommand("identify", "Say which figure each file holds: its code and name");
  identify->add_option("FILE", options->files, "Figure files ('-' is standard input) or codes")
      ->type_name("")
      ->required();
  identify->add_flag("--json", options->json, "One JSON object per file and line");
  identify->add_flag("--group", options->group,
                     "Group the files of one figure: turned, moved, mirrored");
  identify
      ->add_option("--catalogue", options->catalogue,
                   "Look figures up in FILE (default: the installed one)")
      ->type_name("FILE");
  addPieceSetOptions(*identify, options->pieces);
  // This help text repeats words and keys that identityJson, problemJson, groupText and
  // reportGroups write, so a change to one of those has to be made here as well.
  identify->footer(
      "Prints one line per FILE, in the order of the arguments, fields apart by '; ':\n"
      "  figures/cube.txt: known as cube, 11520 solutions, 240 distinct;\n"
      "    v1-a-3x3x3-zzzzzr; box 3x3x3; 24 turns, 24 mirrors (Oh: the symmetries of\n"
      "    a cube); its own mirror image\n"
      "  mine.txt: not in the catalogue; v1-c-...; box 4x2x5; 1 turn, no mirror (C1:\n"
      "    no symmetry); chiral, its mirror image v1-c-...\n"
      "(each one line). The code is the same for every turned and moved copy of the\n"
      "figure and names no other; a mirror image is another figure with its own code\n"
      "unless the figure is its own mirror image (a in the code, c when chiral). The\n"
      "box is the figure's as read; turns and mirrors are how many of the 24 turns\n"
      "and 24 mirrors map the figure onto itself, with its symmetry class. A figure\n"
      "is known as NAME when the catalogue holds it: (turned) when the file holds it\n"
      "turned from the catalogue's placing (the one its code describes), (mirrored)\n"
      "when the file holds its mirror image. Pre-placed pieces are read and checked\n"
      "as elsewhere, but are no part of the figure's identity.\n"
      "\n"
      "--group prints, for each file, its group (files holding the same figure or its\n"
      "mirror image, numbered in order of their first file) and how it stands to the\n"
      "group's first file: NAME: group 1, CODE for the first, then 'the same as\n"
      "FIRST', 'moved from FIRST', 'turned from FIRST' or 'mirrored from FIRST'.\n"
      "\n"
      "--json prints one object per file: file, code, box, cubes, turns, mirrors,\n"
      "symmetry, chiral, mirror_code, name (null when unknown), names, match (same,\n"
      "turned, mirrored or null), solutions and distinct (the catalogue's, or null);\n"
      "with --group also group, relation (first, same, moved, turned or mirrored) and\n"
      "reference (the group's first file). A file that gives no figure has file,\n"
      "code null and error, with line and column when known.\n"
      "\n"
      "A FILE that names no file and begins with v, a number and '-' is read as a\n"
      "code. The catalogue is share/soma/catalogue.txt beside the program's bin/;\n"
      "docs/identity.md describes it and the code.\n"
      "\n"
      "Exit status: 0 when every file was read; 1 when some file could not be read or\n"
      "is not a figure, or the catalogue cannot be read; 2 for a usage error.\n"
      "\n"
      "Examples:\n"
      "  soma identify figures/dog.txt\n"
      "  soma identify --group figures/*.txt\n"
      "  soma identify --json v1-a-3x3x3-zzzzzr");
  // Runs once the arguments have been parsed. io is held by reference, so it has to outlive the
  // parsing of the command line.
  identify->callback([options, &io] { runIdentify(*options, io); });
}

}  // namespace soma::cli
