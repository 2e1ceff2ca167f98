// The gallery page as text: one picture per solution under its caption, the
// figure and its counts at the top, and nothing that a browser would fetch.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "render/html_gallery.h"
#include "tests/support/figure_solutions.h"
#include "tests/support/sample_figures.h"
#include "text_occurrences.h"

namespace soma {
namespace {

using render_testing::occurrences;
using samples::libraryFigure;
using samples::solutionsOf;

std::string galleryOf(const std::string& name, const std::vector<PieceCells>& solutions) {
  std::ostringstream page;
  GalleryWriter gallery(page, libraryFigure("lighthouse"), name, "4 solutions");
  for (std::size_t k = 0; k < solutions.size(); ++k) {
    gallery.add("Solution " + std::to_string(k + 1), solutions[k]);
  }
  EXPECT_EQ(gallery.pictureCount(), solutions.size());
  gallery.finish();
  return page.str();
}

TEST(HtmlGallery, HoldsTheFigureTheLegendAndOnePicturePerSolution) {
  const std::vector<PieceCells> solutions = solutionsOf(libraryFigure("lighthouse"), 10);
  ASSERT_EQ(solutions.size(), 4U);
  const std::string page = galleryOf("figures/lighthouse.txt", solutions);
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0U);
  EXPECT_EQ(occurrences(page, "<svg "), solutions.size() + 2);
  EXPECT_EQ(occurrences(page, "</svg>"), solutions.size() + 2);
  EXPECT_NE(page.find("<h1>figures/lighthouse.txt</h1>\n<p>4 solutions</p>"), std::string::npos);
  for (std::size_t k = 1; k <= solutions.size(); ++k) {
    EXPECT_EQ(occurrences(page, "<figcaption>Solution " + std::to_string(k) + "</figcaption>"), 1U);
  }
  // The pictures come in the order of their numbers.
  EXPECT_LT(page.find(">Solution 1<"), page.find(">Solution 4<"));
  // One style sheet for the page, none in the pictures.
  EXPECT_EQ(occurrences(page, "<style>"), 1U);
}

TEST(HtmlGallery, FetchesNothingAndRunsNoScript) {
  const std::string page =
      galleryOf("figures/lighthouse.txt", solutionsOf(libraryFigure("lighthouse"), 2));
  for (const std::string fetching : {"<script", "src=", "href=", "url(", "@import", "<link"}) {
    EXPECT_EQ(page.find(fetching), std::string::npos) << fetching;
  }
  // The only address is the SVG namespace, which names and fetches nothing.
  EXPECT_EQ(occurrences(page, "http"), occurrences(page, "xmlns=\"http://www.w3.org/2000/svg\""));
}

TEST(HtmlGallery, EscapesTheFileName) {
  const std::string page = galleryOf("<b>&\"x\".txt", {});
  EXPECT_NE(page.find("<h1>&lt;b&gt;&amp;&quot;x&quot;.txt</h1>"), std::string::npos);
  EXPECT_EQ(page.find("<b>"), std::string::npos);
}

}  // namespace
}  // namespace soma
