# Writes the bash completion of kartola from what `kartola --help` prints:
# its options, files after those that take a file, the choices of those
# that show a list of words (`--page <A4|Letter>`), and nothing after those
# that take a value of another kind.
#   cmake -DKARTOLA=path/to/kartola -DOUTPUT=kartola.bash -P MakeCompletion.cmake
include(${CMAKE_CURRENT_LIST_DIR}/HelpOptions.cmake)

execute_process(COMMAND ${KARTOLA} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "kartola --help: status ${status}")
endif()
kartola_options_in("${help}" options)
kartola_option_values("${help}" values)

set(file_options)
set(choice_cases "")
set(other_options)
foreach(entry IN LISTS values)
  string(REGEX REPLACE "=.*" "" option "${entry}")
  string(REGEX REPLACE "^[^=]*=" "" value "${entry}")
  string(REPLACE "|" ";" words "${value}")
  # Words in capitals stand for a value (FILE, LAT,LON); others are
  # the value itself (A4, Letter).
  set(literal TRUE)
  foreach(word IN LISTS words)
    if(word MATCHES "^[A-Z][A-Z,_]*$")
      set(literal FALSE)
    endif()
  endforeach()
  if(value MATCHES "^(FILE|OUT)$")
    list(APPEND file_options "${option}")
  elseif(literal AND value MATCHES "[|]")
    string(REPLACE "|" " " choices "${value}")
    string(APPEND choice_cases
           "        ${option}) mapfile -t COMPREPLY < <(compgen -W '${choices}' -- \"$cur\"); return ;;\n")
  else()
    list(APPEND other_options "${option}")
  endif()
endforeach()
set(cases "")
if(file_options)
  list(JOIN file_options "|" file_options)
  string(APPEND cases "        ${file_options})
            compopt -o filenames
            mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")
            return ;;\n")
endif()
string(APPEND cases "${choice_cases}")
if(other_options)
  list(JOIN other_options "|" other_options)
  string(APPEND cases "        ${other_options}) COMPREPLY=(); return ;;\n")
endif()
list(JOIN options " " options)

file(WRITE ${OUTPUT} "# bash completion for kartola; made from `kartola --help` when kartola is built.
_kartola() {
    local cur=\${COMP_WORDS[COMP_CWORD]} prev=\${COMP_WORDS[COMP_CWORD-1]}
    case $prev in
${cases}    esac
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W '${options}' -- \"$cur\")
    else
        compopt -o filenames
        mapfile -t COMPREPLY < <(compgen -f -- \"$cur\")
    fi
}
complete -F _kartola kartola
")
