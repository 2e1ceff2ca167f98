# cmake -DOUT=page_texts.cpp -DCATALOGUE=catalogue.txt -DPUZZLES=puzzles.txt -P embed-texts.cmake
# writes the definitions of web/page_texts.h: each text as a raw string literal, so that the
# page's module carries them without a file system.
function(soma_text_literal name path result)
  file(READ ${path} text)
  string(FIND "${text}" ")soma_text\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${path} holds the literal's closing mark )soma_text\"")
  endif()
  set(${result} "const std::string_view ${name} = R\"soma_text(${text})soma_text\";\n" PARENT_SCOPE)
endfunction()

soma_text_literal(pageCatalogueText ${CATALOGUE} catalogue)
soma_text_literal(pagePuzzlesText ${PUZZLES} puzzles)
file(WRITE ${OUT} "// Made by web/embed-texts.cmake: do not edit.\n#include \"web/page_texts.h\"\n\nnamespace soma::web {\n\n${catalogue}\n${puzzles}\n}  // namespace soma::web\n")
