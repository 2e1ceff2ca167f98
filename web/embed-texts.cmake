# cmake -DOUT=page_texts.cpp -DCATALOGUE=catalogue.txt -DPUZZLES=puzzles.txt -P embed-texts.cmake
# writes the definitions of web/page_texts.h: each text as a raw string literal, so that the
# page's module carries them without a file system. Of the catalogue only the library's lines
# are taken (source library): its census lines are 1.3 MB, most of the page's 2 MB, and the
# page's puzzles, the census figures it offers, come in puzzles.txt.
function(soma_library_lines path result)
  file(READ ${path} text)
  # No library line holds a ';', so the list the match gives joins back to the lines.
  string(REGEX MATCHALL "[^\n]* library\n" lines "${text}")
  list(LENGTH lines count)
  if(count EQUAL 0)
    message(FATAL_ERROR "${path} holds no library line")
  endif()
  string(JOIN "" library "# The library's lines of catalogue/catalogue.txt.\n" ${lines})
  set(${result} "${library}" PARENT_SCOPE)
endfunction()

function(soma_text_literal name text result)
  string(FIND "${text}" ")soma_text\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${name} holds the literal's closing mark )soma_text\"")
  endif()
  set(${result} "const std::string_view ${name} = R\"soma_text(${text})soma_text\";\n" PARENT_SCOPE)
endfunction()

soma_library_lines(${CATALOGUE} library)
file(READ ${PUZZLES} puzzles_text)
soma_text_literal(pageCatalogueText "${library}" catalogue)
soma_text_literal(pagePuzzlesText "${puzzles_text}" puzzles)
file(WRITE ${OUT} "// Made by web/embed-texts.cmake: do not edit.\n#include \"web/page_texts.h\"\n\nnamespace soma::web {\n\n${catalogue}\n${puzzles}\n}  // namespace soma::web\n")
