# Reading the options out of a text: `kartola --help` output, or the man
# page as mandoc prints it. Both the man page check and the bash completion
# take the options from what the program prints, so neither keeps a list of
# its own that could fall behind the option table.

# The text with the characters that CMake's lists would take for
# separators or brackets turned into spaces: none of them is part of an
# option's name.
function(kartola_plain_text text out)
  string(REPLACE ";" " " text "${text}")
  string(REPLACE "[" " " text "${text}")
  string(REPLACE "]" " " text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Every word that starts with one or two dashes and a letter, after a space,
# an opening bracket, a comma or a bar: `-p`, `--great-circle`, not the
# `-path` of `long-path` nor the `-75` of a longitude.
function(kartola_options_in text out)
  kartola_plain_text("${text}" text)
  string(REGEX MATCHALL "[ \t\n(,|]--?[A-Za-z][A-Za-z0-9-]*" words " ${text}")
  set(options)
  foreach(word IN LISTS words)
    string(SUBSTRING "${word}" 1 -1 option)
    list(APPEND options "${option}")
  endforeach()
  list(REMOVE_DUPLICATES options)
  list(SORT options)
  set(${out} "${options}" PARENT_SCOPE)
endfunction()

# The value an option is shown with, as `--loc <FILE>`, `-p FILE` or
# `--page A4|Letter`: a list
# of OPTION=VALUE, one for each option that shows one.
function(kartola_option_values text out)
  kartola_plain_text("${text}" text)
  string(REGEX MATCHALL "[ \t\n(,|]--?[A-Za-z][A-Za-z0-9-]* (<[^>\n]+>|[A-Za-z0-9]+([|][A-Za-z0-9,]+)+|[A-Z][A-Z]+)" shown
         " ${text}")
  set(values)
  foreach(entry IN LISTS shown)
    string(REGEX REPLACE "^.(--?[A-Za-z0-9-]+) <?([^>]*)>?$" "\\1=\\2" entry "${entry}")
    string(REGEX MATCH "^[^=]*" option "${entry}")
    if(NOT "${values}" MATCHES "(^|;)${option}=")
      list(APPEND values "${entry}")
    endif()
  endforeach()
  set(${out} "${values}" PARENT_SCOPE)
endfunction()
