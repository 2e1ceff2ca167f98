// Counting a part in a written picture or page: the pictures' tests check the
// SVG and HTML they get as text, by how often an element or attribute stands in it.
#pragma once

#include <cstddef>
#include <string>

namespace soma::render_testing {

// How often `part` starts in `text`, overlapping occurrences included.
std::size_t occurrences(const std::string& text, const std::string& part);

}  // namespace soma::render_testing
