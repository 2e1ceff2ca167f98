// The page's way into the solver: JavaScript bindings (embind) over the
// layers, compiled to WebAssembly and run in the page's worker.
//
// Every function takes one plain object, the figure as the page holds it,
// and returns one plain object; nothing throws into JavaScript. A figure
// comes either as the text of a figure file, {text}, read by the command
// line's reader (either format, pre-placed pieces included), or as the cubes
// being built, {cells: [[x, y, z], ...], marks: {T: [[x, y, z], ...]}}, with
// x the layer (0 at the bottom), y the row and z the column, as a picture
// draws them. Cells may stand anywhere; the figure is its smallest box, and
// every cell in an answer is given back in the request's own coordinates
// (the page's, or the file's as its reader gives them), so the page never
// converts. A problem answers {error, line, column, problem}:
// error the whole sentence ("line 5, column 3: ..."), problem the same
// without its position, line and column 0 when it has none.
//
// The search for the solutions of one figure is kept until another figure
// asks for solutions: the page steps through them one at a time.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "answer/figure_answer.h"
#include "answer/figure_catalogue.h"
#include "answer/figure_identity.h"
#include "answer/figure_reading.h"
#include "answer/play_position.h"
#include "answer/puzzle_maker.h"
#include "assembly/building_order.h"
#include "render/answer_record.h"
#include "render/identity_text.h"
#include "render/layered_text.h"
#include "render/palette.h"
#include "render/pieces_picture.h"
#include "render/play_text.h"
#include "render/puzzle_text.h"
#include "render/steps_picture.h"
#include "render/svg_picture.h"
#include "render/verdict_text.h"
#include "soma/figure_code.h"
#include "soma/pieces.h"
#include "soma/pre_placement.h"
#include "soma/soma_matrix.h"
#include "structure/cube_box.h"
#include "structure/figure_error.h"
#include "structure/figure_file.h"
#include "structure/figure_writer.h"
#include "structure/picture_file.h"
#include "web/page_texts.h"

namespace soma::web {
namespace {

using emscripten::val;

// A figure as the page sent it: its box, its pre-placed pieces, and where
// the box's corner lies in the page's coordinates.
struct PageFigure {
  Structure figure;
  FigureMarks marks;
  CubePosition origin;
  FigureFormat format = FigureFormat::Picture;
};

// A fault of the page's own request (not of a figure file): a bug of the
// page, reported like any other problem so that it shows instead of
// breaking the worker.
class RequestError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// --- From JavaScript -------------------------------------------------------

std::int32_t coordinateOf(const val& number) {
  if (!number.isNumber()) {
    throw RequestError("a cell's coordinate is not a number");
  }
  const double value = number.as<double>();
  // Far beyond any figure's box; keeps the arithmetic of the box exact.
  constexpr double kFarthest = 1 << 20;
  if (value != static_cast<double>(static_cast<std::int32_t>(value)) || value < -kFarthest ||
      value > kFarthest) {
    throw RequestError("a cell's coordinate is not a whole number within reach");
  }
  return static_cast<std::int32_t>(value);
}

CubePosition cubeOf(const val& cell) {
  if (!cell.isArray() || cell["length"].as<std::uint32_t>() != 3) {
    throw RequestError("a cell is not [x, y, z]");
  }
  return {coordinateOf(cell[0]), coordinateOf(cell[1]), coordinateOf(cell[2])};
}

std::vector<CubePosition> cubesOf(const val& list) {
  std::vector<CubePosition> cubes;
  if (list.isUndefined() || list.isNull()) {
    return cubes;
  }
  if (!list.isArray()) {
    throw RequestError("cells are not a list");
  }
  const auto length = list["length"].as<std::uint32_t>();
  for (std::uint32_t i = 0; i < length; ++i) {
    cubes.push_back(cubeOf(list[i]));
  }
  return cubes;
}

using MarkedCubes = std::vector<std::pair<char, std::vector<CubePosition>>>;

MarkedCubes marksOf(const val& marks) {
  MarkedCubes marked;
  if (marks.isUndefined() || marks.isNull()) {
    return marked;
  }
  const val letters = val::global("Object").call<val>("keys", marks);
  const auto length = letters["length"].as<std::uint32_t>();
  for (std::uint32_t i = 0; i < length; ++i) {
    const std::string letter = letters[i].as<std::string>();
    if (letter.size() != 1 || !pieceOfLetter(letter[0])) {
      throw RequestError("'" + letter + "' is not a piece's letter");
    }
    marked.emplace_back(letter[0], cubesOf(marks[letter]));
  }
  return marked;
}

// The box of the page's cubes, marked ones included: a pre-placed piece's
// cubes are cubes of the figure.
PageFigure figureOfCells(const val& request) {
  std::vector<CubePosition> cubes = cubesOf(request["cells"]);
  const MarkedCubes marked = marksOf(request["marks"]);
  for (const auto& [letter, cells] : marked) {
    cubes.insert(cubes.end(), cells.begin(), cells.end());
  }
  PageFigure page;
  if (cubes.empty()) {
    return page;
  }
  page.origin = lowCorner(cubes);
  const CubePosition low = page.origin;
  for (const CubePosition& cube : cubes) {
    // The command line's largest box: a picture holds at most this many
    // layers, lines and cells.
    if (cube.x - low.x >= pictureMaxExtent || cube.y - low.y >= pictureMaxExtent ||
        cube.z - low.z >= pictureMaxExtent) {
      throw RequestError("the figure is wider than " + std::to_string(pictureMaxExtent) + " cubes");
    }
  }
  page.figure = boxAround(cubes);
  for (const auto& [letter, cells] : marked) {
    std::vector<std::int32_t>& indices = page.marks[letter];
    for (const CubePosition& cell : cells) {
      indices.push_back(shiftedIndex(page.figure, low, cell));
    }
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
  }
  return page;
}

// A fault of the text as the reader's own error, which answered() turns into the page's
// problem answer: the sentence with its position, and the words alone.
FigureError asFigureError(const FigureProblem& problem) {
  if (problem.line == 0) {
    return FigureError(0, 0, problem.what, problem.what);
  }
  return FigureError(problem.line, problem.column, problem.what);
}

// A figure still being built travels in the page's link as a picture of
// any number of cubes: a request with `unfinished: true` is read and written
// with the readers' widest bound instead of the set's 27 cubes.
bool isUnfinished(const val& request) {
  return request["unfinished"].isTrue();
}

// A figure's code (soma/figure_code.h), as `soma identify` prints it, goes where a figure's
// text goes: a text that is one word, spaces and line breaks around it aside, and begins as a
// code does is read as that code. No figure file begins so (a coordinate line begins with a
// number, a picture with a layer's title or a cell), so no text reads otherwise than before.
std::optional<std::string_view> codeIn(std::string_view text) {
  constexpr std::string_view blanks = " \t\r\n";
  const std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) {
    return std::nullopt;
  }
  const std::string_view word = text.substr(first, text.find_last_not_of(blanks) - first + 1);
  if (word.find_first_of(blanks) != std::string_view::npos || !looksLikeCode(word)) {
    return std::nullopt;
  }
  return word;
}

// The figure a code names, in its canonical placing, of any number of cubes: the verdict then
// says what it lacks, as for any figure being built.
PageFigure figureOfCodeText(std::string_view code) {
  PageFigure page;
  try {
    page.figure = figureOfCode(code);
  } catch (const std::invalid_argument& fault) {
    const std::string words = std::string("not a figure's code: ") + fault.what();
    throw FigureError(0, 0, words, words);
  }
  return page;
}

// The text read as the command line reads a file: with the set's bound on
// cubes, or the widest one for an unfinished figure.
PageFigure figureOfText(const std::string& text, bool unfinished) {
  if (const std::optional<std::string_view> code = codeIn(text)) {
    return figureOfCodeText(*code);
  }
  std::variant<FigureFile, FigureProblem> read = readFileFor(
      [&text, unfinished](CubeLimit limit) {
        return readFigure(text, pieceLetters, unfinished ? anyFileCubes : limit);
      },
      PieceSet());
  if (const auto* problem = std::get_if<FigureProblem>(&read)) {
    throw asFigureError(*problem);
  }
  FigureFile file = std::get<FigureFile>(std::move(read));
  PageFigure page;
  page.figure = std::move(file.figure);
  page.marks = std::move(file.marks);
  page.format = file.format;
  // The file's own coordinates, as the command line names a cube in them.
  page.origin = file.origin;
  return page;
}

PageFigure figureOf(const val& request) {
  if (request.isUndefined() || request.isNull()) {
    throw RequestError("no figure in the request");
  }
  const val text = request["text"];
  if (text.isString()) {
    return figureOfText(text.as<std::string>(), isUnfinished(request));
  }
  return figureOfCells(request);
}

// --- To JavaScript ---------------------------------------------------------

val cellValue(const PageFigure& page, std::int32_t index) {
  const std::array<std::int32_t, 3> cell = page.figure.cellCoordinates(index);
  val list = val::array();
  list.call<void>("push", cell[0] + page.origin.x, cell[1] + page.origin.y,
                  cell[2] + page.origin.z);
  return list;
}

template <class Indices>
val cellsValue(const PageFigure& page, const Indices& indices) {
  val list = val::array();
  for (const auto index : indices) {
    list.call<void>("push", cellValue(page, static_cast<std::int32_t>(index)));
  }
  return list;
}

std::vector<std::int32_t> cubesOfFigure(const Structure& figure) {
  std::vector<std::int32_t> cubes;
  for (std::int32_t index = 0; index < figure.cellCount(); ++index) {
    if (figure.isFilled(index)) {
      cubes.push_back(index);
    }
  }
  return cubes;
}

template <class Map>
val lettersValue(const PageFigure& page, const Map& cellsByLetter) {
  val object = val::object();
  for (const auto& [letter, cells] : cellsByLetter) {
    object.set(std::string(1, letter), cellsValue(page, cells));
  }
  return object;
}

val problemValue(const std::string& sentence, const std::string& problem, std::size_t line,
                 std::size_t column) {
  val object = val::object();
  object.set("error", sentence);
  object.set("problem", problem);
  object.set("line", static_cast<double>(line));
  object.set("column", static_cast<double>(column));
  return object;
}

// Runs one answer; a problem of the figure or of the request becomes an
// answer too, in the readers' and the checks' own words.
template <class Answer>
val answered(Answer&& answer) {
  try {
    return answer();
  } catch (const FigureError& error) {
    return problemValue(error.what(), error.message(), error.line(), error.column());
  } catch (const std::exception& error) {
    return problemValue(error.what(), error.what(), 0, 0);
  }
}

// --- The figure's verdict ---------------------------------------------------

FigureFile fileOf(const PageFigure& page) {
  FigureFile file;
  file.figure = page.figure;
  file.marks = page.marks;
  file.format = page.format;
  file.origin = page.origin;
  return file;
}

// The page's figure for the figure path's check: its marks made placements, its size and
// letters checked against the set, as the command line checks a file it has read.
FigureReading checkedFigure(const PageFigure& page) {
  return checkFigureFor(fileOf(page), PieceSet());
}

// Each field of the answer (render/answer_record.h) as the page's scripts read it.
val fieldValue(const AnswerValue& value);

val recordValue(const AnswerRecord& record, val object) {
  for (const AnswerField& field : record) {
    object.set(field.name, fieldValue(field.value));
  }
  return object;
}

val fieldValue(const AnswerValue& value) {
  return std::visit(
      [](const auto& held) -> val {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, std::nullptr_t>) {
          return val::null();
        } else if constexpr (std::is_same_v<Held, AnswerRecord>) {
          return recordValue(held, val::object());
        } else if constexpr (std::is_same_v<Held, std::vector<std::int64_t>>) {
          val list = val::array();
          for (const std::int64_t number : held) {
            list.call<void>("push", static_cast<double>(number));
          }
          return list;
        } else if constexpr (std::is_integral_v<Held> && !std::is_same_v<Held, bool>) {
          return val(static_cast<double>(held));
        } else {
          return val(held);
        }
      },
      value);
}

// While a figure is built, its count of cubes is its verdict; a complete one is counted as
// `soma count --distinct` counts it, and answers with the same fields.
val pageVerdict(const PageFigure& page) {
  val answer = val::object();
  const std::int32_t cubes = page.figure.filledCount();
  answer.set("cubes", cubes);
  FigureReading reading = checkedFigure(page);
  const FigureProblem* problem = std::get_if<FigureProblem>(&reading);
  const bool marksFault = problem && problem->kind == FigureProblem::Kind::Marks;
  answer.set("marksProblem", marksFault ? val(problem->what) : val::null());
  const PieceSet pieces;
  if (!pieces.hasCubes(cubes)) {
    answer.set("status", std::string("building"));
    answer.set("verdict", cubeCountText(cubes, pieces.cubeCount()));
    return answer;
  }
  if (problem) {
    // The command line refuses such a file with the check's words: a fault of a whole
    // letter, without a position.
    answer.set("status", std::string("error"));
    answer.set("verdict", problem->what);
    answer.set("error", problem->what);
    answer.set("problem", problem->what);
    answer.set("line", 0);
    answer.set("column", 0);
    return answer;
  }
  FigureAnswer figure = admitRead(std::get<ReadFigure>(std::move(reading)), pieces);
  answerFigure(figure, {.mode = AnswerMode::CountClasses});
  answer.set("verdict", verdictText(verdictOf(figure)));
  // The page's scripts read "" for a figure with solutions, where the command line's JSON
  // leaves the reason out.
  answer.set("reason", std::string());
  return recordValue(answerRecord(figure), answer);
}

// --- Solutions --------------------------------------------------------------

// Every solution of one figure in the dialogue's order, and the first member
// of each class of essentially different ones.
struct SolvedFigure {
  std::string key;
  FigureAnswer count;
};

// One figure's solutions, searched once: stepping through them asks again
// and again for the same figure.
const FigureAnswer& solvedFigure(const PageFigure& page) {
  static SolvedFigure solved;
  // The picture text names the figure and its marks exactly; it also
  // refuses a figure without 27 cubes, which has no solution to show.
  std::string key = writePicture(page.figure, page.marks);
  if (solved.count.matrix && solved.key == key) {
    return solved.count;
  }
  solved = SolvedFigure{};
  FigureReading reading = checkedFigure(page);
  if (const auto* problem = std::get_if<FigureProblem>(&reading)) {
    throw std::invalid_argument(problem->what);
  }
  solved.count = admitRead(std::get<ReadFigure>(std::move(reading)), PieceSet());
  answerFigure(solved.count, {.mode = AnswerMode::KeepClassed});
  solved.key = std::move(key);
  return solved.count;
}

struct ChosenSolution {
  std::uint32_t solutionIndex = 0;  // in the dialogue's numbering, from 0
  PieceCells pieces;
};

// `which` "all" numbers every solution, "distinct" the classes; `index`
// from 0.
ChosenSolution chosenSolution(const FigureAnswer& solved, const val& request) {
  const std::string which =
      request["which"].isString() ? request["which"].as<std::string>() : std::string("distinct");
  if (which != "all" && which != "distinct") {
    throw RequestError("which is \"all\" or \"distinct\", not \"" + which + "\"");
  }
  const double index = request["index"].isNumber() ? request["index"].as<double>() : 0;
  const std::vector<std::uint32_t>& firstMembers = solved.distinct->firstMembers;
  const std::size_t total = which == "all" ? solved.solutions.size() : firstMembers.size();
  if (!(index >= 0 && index < static_cast<double>(total)) ||
      index != static_cast<double>(static_cast<std::uint32_t>(index))) {
    // The index as JavaScript writes it: 240, 1.5, -1.
    const std::string written = val(index).call<std::string>("toString");
    throw RequestError("no solution " + written + " among " + std::to_string(total));
  }
  const auto k = static_cast<std::uint32_t>(index);
  ChosenSolution chosen;
  chosen.solutionIndex = which == "all" ? k : firstMembers[k];
  chosen.pieces = solved.matrix->decode(*solved.keptSolution(chosen.solutionIndex + 1));
  return chosen;
}

// A step's move as the unit vector from the piece's place towards where it
// comes from, in the page's axes (which differ from the box's by a shift
// only), or null when no straight move brings it in.
val fromValue(const std::optional<AxisStep>& from) {
  if (!from) {
    return val::null();
  }
  val vector = val::array();
  for (const std::int8_t component : {from->x, from->y, from->z}) {
    vector.call<void>("push", static_cast<int>(component));
  }
  return vector;
}

// Whether the step puts in a piece the figure places itself: a mark of its
// letter on exactly its cells.
bool givenPiece(const PageFigure& page, const BuildingStep& step) {
  const auto marked = page.marks.find(step.letter);
  if (marked == page.marks.end()) {
    return false;
  }
  std::vector<std::int32_t> cells = marked->second;
  std::sort(cells.begin(), cells.end());
  return std::equal(cells.begin(), cells.end(), step.cells.begin(), step.cells.end(),
                    [](std::int32_t mark, std::uint32_t cell) {
                      return mark == static_cast<std::int32_t>(cell);
                    });
}

val stepsValue(const PageFigure& page, const std::vector<BuildingStep>& steps) {
  val list = val::array();
  for (const BuildingStep& step : steps) {
    val entry = val::object();
    entry.set("letter", std::string(1, step.letter));
    entry.set("cells", cellsValue(page, step.cells));
    entry.set("from", fromValue(step.from));
    entry.set("rests", step.rests());
    entry.set("given", givenPiece(page, step));
    entry.set("support", supportText(step));
    entry.set("holdIt", !step.rests());
    entry.set("onTable", step.onTable);
    entry.set("restsOn", std::string(step.restsOn.begin(), step.restsOn.end()));
    list.call<void>("push", entry);
  }
  return list;
}

val solutionOf(const PageFigure& page, const val& request) {
  const FigureAnswer& solved = solvedFigure(page);
  val answer = val::object();
  answer.set("solutions", static_cast<double>(solved.solutions.size()));
  answer.set("distinct", static_cast<double>(solved.distinct->firstMembers.size()));
  if (solved.solutions.empty()) {
    answer.set("solution", val::null());
    return answer;
  }
  const ChosenSolution chosen = chosenSolution(solved, request);
  const Structure& figure = solved.matrix->structure();
  val solution = val::object();
  solution.set("number", chosen.solutionIndex + 1);
  solution.set("pieces", lettersValue(page, chosen.pieces));
  solution.set("steps", stepsValue(page, buildingOrder(figure, chosen.pieces)));
  solution.set("text", solutionText(figure, chosen.pieces));
  answer.set("solution", solution);
  return answer;
}

// --- A figure solved by hand -----------------------------------------------

// The page's marks are the pieces the player put in: pre-placed pieces, as a file marks them.
PlayPosition playedPosition(const PageFigure& page) {
  std::variant<PlayPosition, FigureProblem> position = playPosition(fileOf(page));
  if (const auto* problem = std::get_if<FigureProblem>(&position)) {
    throw std::invalid_argument(problem->what);
  }
  return std::get<PlayPosition>(std::move(position));
}

std::string placedLetters(const PlayPosition& position) {
  std::string letters;
  for (const auto& [letter, cells] : position.placed) {
    letters += letter;
  }
  return letters;
}

val playValue(const PageFigure& page) {
  const PlayPosition position = playedPosition(page);
  val answer = val::object();
  const char* status = position.solved() ? "solved" : position.ways() > 0 ? "open" : "stuck";
  answer.set("status", std::string(status));
  answer.set("words", playText(position));
  answer.set("ways", static_cast<double>(position.ways()));
  answer.set("placed", placedLetters(position));
  val unfinished = val::array();
  for (const UnfinishedPiece& piece : position.unfinished) {
    val entry = val::object();
    entry.set("letter", std::string(1, piece.letter));
    entry.set("words", placingText(piece));
    unfinished.call<void>("push", entry);
  }
  answer.set("unfinished", unfinished);
  return answer;
}

val hintValue(const PageFigure& page) {
  const PlayPosition position = playedPosition(page);
  const PlayHint hint = playHint(position);
  val answer = val::object();
  char piece = 0;
  switch (hint.kind) {
    case PlayHint::Kind::Place:
      piece = hintedPiece(position.answer.matrix->structure(), hint, position.placed);
      answer.set("hint", std::string("place"));
      answer.set("piece", std::string(1, piece));
      answer.set("cells", cellsValue(page, hint.solution.at(piece)));
      break;
    case PlayHint::Kind::TakeBack:
      answer.set("hint", std::string("takeBack"));
      answer.set("pieces", hint.takeBack);
      answer.set("waysAfter", static_cast<double>(hint.waysAfter));
      break;
    case PlayHint::Kind::Solved:
      answer.set("hint", std::string("solved"));
      break;
    case PlayHint::Kind::NoSolution:
      answer.set("hint", std::string("none"));
      break;
  }
  answer.set("words", hintText(hint, piece));
  return answer;
}

// --- Which figure it is, and its puzzle --------------------------------------

// The catalogue of known figures and the census's puzzles that the page gives, built into it
// (page_texts.h); each read once, checked as `soma identify` checks a catalogue.
const FigureCatalogue& pageCatalogue() {
  static const FigureCatalogue catalogue(pageCatalogueText);
  return catalogue;
}

const FigureCatalogue& pagePuzzles() {
  static const FigureCatalogue puzzles(pagePuzzlesText);
  return puzzles;
}

val countOrNull(const FigureIdentity& identity, std::uint64_t CatalogueEntry::*count) {
  return identity.known.empty() ? val::null()
                                : val(static_cast<double>(identity.known.front().*count));
}

// The figure's shape only: pieces placed in it are no part of which figure it is.
val identityValue(const PageFigure& page) {
  if (page.figure.filledCount() == 0) {
    throw RequestError("the figure has no cube");
  }
  FigureIdentity identity = identifyFigure(page.figure, page.origin, pageCatalogue());
  // The census figures the page gives as puzzles are known by their names too, as `soma
  // identify` knows them from the installed catalogue, which is too large to build in.
  if (identity.match == CatalogueMatch::None) {
    identity = identifyFigure(page.figure, page.origin, pagePuzzles());
  }
  val names = val::array();
  for (const CatalogueEntry& entry : identity.known) {
    names.call<void>("push", entry.name);
  }
  val answer = val::object();
  answer.set("words", knownFigureText(identity));
  answer.set("code", identity.code);
  answer.set("mirrorCode", identity.mirrorCode);
  answer.set("chiral", identity.form.chiral());
  answer.set("turns", identity.form.turns);
  answer.set("mirrors", identity.form.mirrors);
  answer.set("symmetry", symmetryText(identity));
  answer.set("match", identity.match == CatalogueMatch::None
                          ? val::null()
                          : val(std::string(matchName(identity.match))));
  answer.set("name", identity.known.empty() ? val::null() : val(identity.known.front().name));
  answer.set("names", names);
  answer.set("solutions", countOrNull(identity, &CatalogueEntry::solutions));
  answer.set("distinct", countOrNull(identity, &CatalogueEntry::distinct));
  return answer;
}

// The given pieces, each its letter and its cubes in the request's coordinates.
val givenPiecesValue(const PageFigure& page, const FigureAnswer& figure, const Puzzle& puzzle) {
  val pieces = val::array();
  for (const std::uint32_t row : puzzle.given) {
    const Placement& placement = figure.matrix->placements()[row];
    val piece = val::object();
    piece.set("letter", std::string(1, letterOfPiece(placement.piece)));
    piece.set("cells", cellsValue(page, placement.cubes()));
    pieces.call<void>("push", piece);
  }
  return pieces;
}

// The figure made a puzzle as `soma puzzle` makes it, on the worker's one thread.
val puzzleValue(const PageFigure& page) {
  FigureReading reading = checkedFigure(page);
  if (const auto* problem = std::get_if<FigureProblem>(&reading)) {
    throw std::invalid_argument(problem->what);
  }
  FigureAnswer figure = admitRead(std::get<ReadFigure>(std::move(reading)), PieceSet());
  const PuzzleAnswer made = makePuzzle(figure, 1);
  const Puzzle& puzzle = made.puzzle;
  val answer = val::object();
  answer.set("solutions", static_cast<double>(puzzle.solutions));
  const std::string refusal = puzzleRefusalText(made, figure);
  if (!refusal.empty()) {
    answer.set("status", std::string("none"));
    answer.set("words", refusal);
    answer.set("pieces", val::array());
    return answer;
  }
  std::string words = puzzleGivenText(puzzle, *figure.matrix);
  if (!puzzle.given.empty()) {
    words += "; " + puzzleProofText(puzzle);
  }
  std::uint64_t smaller = 0;
  for (const std::uint64_t sets : puzzle.smallerSets) {
    smaller += sets;
  }
  answer.set("status", std::string(puzzle.given.empty() ? "one" : "puzzle"));
  answer.set("words", words);
  answer.set("pieces", givenPiecesValue(page, figure, puzzle));
  answer.set("cubesGiven", puzzle.cubesGiven);
  answer.set("solution", static_cast<double>(puzzle.given.empty() ? 1 : puzzle.solution + 1));
  answer.set("smallerSets", static_cast<double>(smaller));
  answer.set("tiedSets", static_cast<double>(puzzle.tiedSets));
  return answer;
}

// --- Pictures and files -----------------------------------------------------

PictureOptions pictureOptions(const val& request, const std::string& title) {
  PictureOptions options;
  options.title = request["title"].isString() ? request["title"].as<std::string>() : title;
  if (request["small"].isTrue()) {
    options.exploded = false;
    options.legend = false;
  }
  return options;
}

// A solution's picture (`index` given), its building steps (and `steps`
// true), or the figure's, its pre-placed pieces in their colours.
std::string svgOf(const PageFigure& page, const val& request) {
  if (!request["index"].isNumber()) {
    const PictureOptions options = pictureOptions(request, "SOMA figure");
    return markedFigurePicture(page.figure, page.marks, options);
  }
  const FigureAnswer& solved = solvedFigure(page);
  const ChosenSolution chosen = chosenSolution(solved, request);
  const Structure& figure = solved.matrix->structure();
  const std::string number = std::to_string(chosen.solutionIndex + 1);
  if (request["steps"].isTrue()) {
    return stepsPicture(figure, chosen.pieces, buildingOrder(figure, chosen.pieces),
                        pictureOptions(request, "Building solution " + number));
  }
  return solutionPicture(figure, chosen.pieces, pictureOptions(request, "Solution " + number));
}

val readAnswer(const val& request) {
  val read = answered([&] {
    const PageFigure page = figureOf(request);
    val answer = val::object();
    answer.set("cells", cellsValue(page, cubesOfFigure(page.figure)));
    answer.set("marks", lettersValue(page, page.marks));
    answer.set("format",
               std::string(page.format == FigureFormat::Coordinates ? "coordinates" : "picture"));
    return answer;
  });
  // A text the page names (a file's name, "link") gets the line to show
  // for it, the one `soma count NAME` would print.
  const bool named = !request.isUndefined() && !request.isNull() && request["name"].isString();
  if (named && !read["error"].isUndefined()) {
    read.set("diagnostic",
             diagnosticLine(request["name"].as<std::string>(), read["line"].as<std::uint32_t>(),
                            read["column"].as<std::uint32_t>(), read["problem"].as<std::string>()));
  }
  return read;
}

val verdictAnswer(const val& request) {
  return answered([&] { return pageVerdict(figureOf(request)); });
}

val solutionAnswer(const val& request) {
  return answered([&] { return solutionOf(figureOf(request), request); });
}

val svgAnswer(const val& request) {
  return answered([&] {
    val answer = val::object();
    answer.set("svg", svgOf(figureOf(request), request));
    return answer;
  });
}

val writeAnswer(const val& request) {
  return answered([&] {
    const PageFigure page = figureOf(request);
    val answer = val::object();
    answer.set("text", writePicture(page.figure, page.marks,
                                    isUnfinished(request) ? anyFileCubes : CubeLimit{}));
    // Whether a figure file holds it as it is: the page's link says
    // #figure= for such a figure, #unfinished= for any other.
    answer.set("finished", PieceSet().hasCubes(page.figure.filledCount()));
    return answer;
  });
}

// Each paint's three shades, top, left and right, as "#rrggbb".
val paletteAnswer() {
  val answer = val::object();
  for (const Paint paint : allPaints()) {
    val shades = val::array();
    for (const Shade shade : {Shade::Top, Shade::Left, Shade::Right}) {
      shades.call<void>("push", fillColour(paint, shade));
    }
    answer.set(std::string(1, paint), shades);
  }
  return answer;
}

val playAnswer(const val& request) {
  return answered([&] { return playValue(figureOf(request)); });
}

val hintAnswer(const val& request) {
  return answered([&] { return hintValue(figureOf(request)); });
}

val identifyAnswer(const val& request) {
  return answered([&] { return identityValue(figureOf(request)); });
}

val puzzleAnswer(const val& request) {
  return answered([&] { return puzzleValue(figureOf(request)); });
}

// The census's figures with one solution that the page gives, in the order of their codes.
val puzzlesAnswer() {
  return answered([] {
    val puzzles = val::array();
    for (const CatalogueEntry& entry : pagePuzzles().entries()) {
      val puzzle = val::object();
      puzzle.set("code", entry.code);
      puzzle.set("name", entry.name);
      puzzle.set("solutions", static_cast<double>(entry.solutions));
      puzzle.set("distinct", static_cast<double>(entry.distinct));
      puzzle.set("source", entry.source);
      puzzles.call<void>("push", puzzle);
    }
    val answer = val::object();
    answer.set("puzzles", puzzles);
    return answer;
  });
}

// Each piece's own picture, for the page's tray, with its number of cubes.
val piecesAnswer() {
  val pieces = val::array();
  for (std::size_t piece = 0; piece < pieceCount; ++piece) {
    const std::string letter(1, letterOfPiece(piece));
    PictureOptions options;
    options.exploded = false;
    options.legend = false;
    options.title = "Piece " + letter;
    val entry = val::object();
    entry.set("letter", letter);
    entry.set("cubes", static_cast<double>(cubesOfPiece(piece)));
    entry.set("svg", piecePicture(piece, options));
    pieces.call<void>("push", entry);
  }
  val answer = val::object();
  answer.set("pieces", pieces);
  return answer;
}

val pieceLettersAnswer() {
  return val(std::string(pieceLetters.begin(), pieceLetters.end()));
}

}  // namespace
}  // namespace soma::web

EMSCRIPTEN_BINDINGS(soma_page) {
  emscripten::function("read", &soma::web::readAnswer);
  emscripten::function("verdict", &soma::web::verdictAnswer);
  emscripten::function("solution", &soma::web::solutionAnswer);
  emscripten::function("svg", &soma::web::svgAnswer);
  emscripten::function("write", &soma::web::writeAnswer);
  emscripten::function("palette", &soma::web::paletteAnswer);
  emscripten::function("play", &soma::web::playAnswer);
  emscripten::function("hint", &soma::web::hintAnswer);
  emscripten::function("pieces", &soma::web::piecesAnswer);
  emscripten::function("identify", &soma::web::identifyAnswer);
  emscripten::function("puzzle", &soma::web::puzzleAnswer);
  emscripten::function("puzzles", &soma::web::puzzlesAnswer);
  emscripten::function("pieceLetters", &soma::web::pieceLettersAnswer);
}
