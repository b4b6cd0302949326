# The man page against the program: every option `kartola --help` prints
# has an entry in the man page's OPTIONS, and the man page names no option
# that --help does not print.
#   cmake -DKARTOLA=path/to/kartola -DMANDOC=mandoc -DMAN_PAGE=kartola.1 -P CheckManPage.cmake
include(${CMAKE_CURRENT_LIST_DIR}/HelpOptions.cmake)

execute_process(COMMAND ${KARTOLA} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "kartola --help: status ${status}")
endif()
# Wide enough that no entry is wrapped, and no bold or underlining made by
# overstriking.
execute_process(COMMAND ${MANDOC} -T ascii -O width=300 ${MAN_PAGE}
                OUTPUT_VARIABLE page RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "mandoc ${MAN_PAGE}: status ${status}")
endif()
string(ASCII 8 backspace)
string(REGEX REPLACE ".${backspace}" "" page "${page}")
kartola_plain_text("${page}" page)

# The entries of OPTIONS: its lines that start with an option, up to the
# gap between an entry's name and its text.
string(REGEX MATCH "\nOPTIONS\n(.*)" options "${page}")
string(REGEX REPLACE "\n[A-Z][^\n]*\n.*" "" options "\n${CMAKE_MATCH_1}")
string(REGEX MATCHALL "\n     -[^\n]*" entries "${options}")
set(entry_names "")
foreach(entry IN LISTS entries)
  string(REGEX REPLACE "^\n +" "" entry "${entry}")
  string(REGEX REPLACE "   .*" "" entry "${entry}")
  string(APPEND entry_names "${entry}\n")
endforeach()

kartola_options_in("${help}" printed)
kartola_options_in("${entry_names}" described)
kartola_options_in("${page}" named)
set(undescribed ${printed})
list(REMOVE_ITEM undescribed ${described})
set(unknown ${named})
list(REMOVE_ITEM unknown ${printed})
if(undescribed OR unknown OR NOT printed)
  message(FATAL_ERROR "kartola --help and ${MAN_PAGE} disagree:\n"
          "  printed by --help but without an entry in OPTIONS: ${undescribed}\n"
          "  named in the man page but not printed by --help: ${unknown}")
endif()
list(LENGTH printed count)
message(STATUS "${count} options, in --help and the man page alike: ${printed}")
