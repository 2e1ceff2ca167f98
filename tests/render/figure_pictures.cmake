# The pictures of the figure library, drawn by the program itself:
# figures/NAME.svg for every figures/NAME.txt, and figures/pieces.svg.
#   cmake -DSOMA=path/to/soma -DFIGURES=path/to/figures -DMODE=check|write -P figure_pictures.cmake
# check fails, naming them, when some committed picture differs from a fresh
# drawing; write draws them all anew. A file that the command line refuses as
# a figure (the repeated cube, which has 26 cubes) has no picture, and must
# not have one.
file(GLOB figure_files RELATIVE ${FIGURES} ${FIGURES}/*.txt)
list(SORT figure_files)
set(stale "")
set(scratch_dir ${CMAKE_CURRENT_BINARY_DIR}/figure-pictures-scratch)
file(MAKE_DIRECTORY ${scratch_dir})

function(draw_picture name)
  execute_process(COMMAND ${SOMA} draw ${ARGN} -o ${scratch_dir}/${name}.svg
                  WORKING_DIRECTORY ${FIGURES} RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(status EQUAL 1)
    message(STATUS "No picture of ${name}: ${errors}")
    if(EXISTS ${FIGURES}/${name}.svg)
      if(MODE STREQUAL "write")
        file(REMOVE ${FIGURES}/${name}.svg)
      else()
        set(stale "${stale} ${name}.svg" PARENT_SCOPE)
      endif()
    endif()
    return()
  elseif(NOT status EQUAL 0)
    message(FATAL_ERROR "soma draw ${ARGN} failed (${status}): ${errors}")
  endif()
  if(MODE STREQUAL "write")
    file(COPY_FILE ${scratch_dir}/${name}.svg ${FIGURES}/${name}.svg ONLY_IF_DIFFERENT)
  else()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${scratch_dir}/${name}.svg
                            ${FIGURES}/${name}.svg RESULT_VARIABLE different)
    if(NOT different EQUAL 0)
      set(stale "${stale} ${name}.svg" PARENT_SCOPE)
    endif()
  endif()
endfunction()

foreach(figure_file IN LISTS figure_files)
  get_filename_component(name ${figure_file} NAME_WE)
  draw_picture(${name} ${figure_file})
endforeach()
draw_picture(pieces --shapes)
file(REMOVE_RECURSE ${scratch_dir})

if(NOT stale STREQUAL "")
  message(FATAL_ERROR "Stale pictures in figures/:${stale}\n"
                      "Draw them anew with: cmake --build BUILD --target figure-pictures")
endif()
