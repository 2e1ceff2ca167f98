/*
 * Streams the page in three stages: the constructor writes everything up to the first solution,
 * each add appends one figure element, and finish closes the body. The pictures carry no style of
 * their own and depend on the sheet the constructor puts in the head.
 */
#include "render/html_gallery.h"

#include <ostream>
#include <vector>

#include "render/palette.h"
#include "render/svg_picture.h"
#include "soma/pieces.h"

namespace soma {
namespace {

constexpr std::string_view pageStyle =
    "body{font-family:sans-serif;color:#222;background:#fff;margin:24px}"
    "h1{font-size:22px;margin:0 0 6px}p{margin:0 0 16px}"
    "figure{display:inline-block;vertical-align:top;margin:0 28px 28px 0}"
    "figcaption{font-size:15px;margin:0 0 6px}svg{max-width:100%;height:auto}";

// Every piece in the tones its copies take in the pictures below.
std::string legendPicture(Tone tones) {
  std::vector<LegendEntry> entries;
  for (const char letter : pieceLetters) {
    entries.push_back({letter, std::string(1, letter), tones});
  }
  SvgCanvas canvas;
  drawLegend(entries, 0, 0, canvas);
  return canvas.document("The colours of the pieces", "", 4);
}

void writeFigure(std::ostream& out, std::string_view caption, const std::string& picture) {
  // Only the caption is escaped; the picture is already markup and must go in as it is.
  out << "<figure><figcaption>" << escapeXml(caption) << "</figcaption>" << picture
      << "</figure>\n";
}

}  // namespace

GalleryWriter::GalleryWriter(std::ostream& out, const Structure& figure, std::string_view name,
                             std::string_view counts, Tone tones)
    : out_(out), figure_(figure) {
  const std::string title = escapeXml(name);
  out_ << "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\"/>\n<title>" << title
       << ": " << escapeXml(counts) << "</title>\n<style>" << pageStyle
       << styleSheet(allPaints(), tones) << "</style>\n</head>\n<body>\n<h1>" << title
       << "</h1>\n<p>" << escapeXml(counts) << "</p>\n";
  PictureOptions options;
  options.embedStyle = false;
  options.title = "The figure " + std::string(name);
  writeFigure(out_, "The figure", figurePicture(figure, options));
  writeFigure(out_, "The pieces", legendPicture(tones));
  out_ << "<br/>\n";
}

void GalleryWriter::add(std::string_view caption, const PieceCells& solution) {
  add(caption, asPieceCopies(solution));
}

void GalleryWriter::add(std::string_view caption, const PieceCopies& solution) {
  PictureOptions options;
  options.embedStyle = false;
  // The legend stands once at the top of the page, so solutions leave it out.
  options.legend = false;
  options.title = std::string(caption);
  writeFigure(out_, caption, solutionPicture(figure_, solution, options));
  ++pictures_;
}

void GalleryWriter::finish() {
  // No destructor does this, so a page without this call stays unclosed.
  out_ << "</body>\n</html>\n" << std::flush;
}

}  // namespace soma
