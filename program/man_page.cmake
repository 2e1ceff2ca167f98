# Writes the man page soma.1 from the built program's own help, so that the
# page and the program never disagree:
#   cmake -DSOMA=path/to/soma -DHELP2MAN=path/to/help2man -DOUTPUT=soma.1
#         -DSECTIONS=soma.h2m -P man_page.cmake
# help2man turns `soma --help` and `soma --version` into the page; each
# command's complete `soma COMMAND --help` becomes a subsection of COMMANDS,
# after the hand-written sections of SECTIONS (exit status, files, ...).

# Help text as roff without fill: a backslash is \e, and a line that would
# start with a control character is made plain text with \&.
function(as_roff text result)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${result} "${text}" PARENT_SCOPE)
endfunction()

execute_process(COMMAND ${SOMA} --help OUTPUT_VARIABLE overview RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "soma --help failed")
endif()

# The commands are the lines of the "Commands:" block: "  NAME  summary".
string(REGEX MATCH "Commands:\n(  [^\n]+\n)+" listing "${overview}")
string(REGEX MATCHALL "\n  [a-z]+ " names "${listing}")

set(commands "[COMMANDS]\n")
foreach(name IN LISTS names)
  string(STRIP "${name}" name)
  execute_process(COMMAND ${SOMA} ${name} --help OUTPUT_VARIABLE help RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "soma ${name} --help failed")
  endif()
  as_roff("${help}" help)
  string(APPEND commands ".SS \"soma ${name}\"\n.nf\n${help}\n.fi\n")
endforeach()

file(READ ${SECTIONS} sections)
get_filename_component(directory ${OUTPUT} DIRECTORY)
set(include ${directory}/soma-man.h2m)
file(WRITE ${include} "${commands}\n${sections}")

execute_process(
  COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=1
          "--name=solve SOMA cube figures" --include=${include} --output=${OUTPUT} ${SOMA}
  RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "help2man failed")
endif()
