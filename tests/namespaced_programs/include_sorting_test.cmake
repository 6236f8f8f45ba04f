# The namespace wrapping's include sorting (cmake/namespace_wrapping.cmake) as a CMake script under CTest:
# a folder's includes sort into the shared ones in order, and each kind of include line it cannot sort
# stops the configuration with a message that names the line.
# Usage: cmake -DSCRATCH=<empty folder> -P include_sorting_test.cmake
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/namespace_wrapping.cmake)

if(DEFINED SORT_ONE)
  # One case, run as a process of its own, since a line it cannot sort ends the script.
  modlab_shared_includes(shared ${SCRATCH}/program "${SORT_ONE}")
  message("${shared}")
  return()
endif()

file(REMOVE_RECURSE ${SCRATCH})
file(WRITE ${SCRATCH}/program/own.h "#pragma once\n#include \"win32.h\"\n")
file(WRITE ${SCRATCH}/program/main.cpp "#include \"own.h\"\n\n#include <cstdio>\n\n#include \"shell.h\"  // the loops\n"
                                       "#include <cmath>\n")
modlab_shared_includes(shared ${SCRATCH}/program "${SCRATCH}/program/main.cpp;${SCRATCH}/program/own.h")
set(expected "#include \"shell.h\"\n#include \"win32.h\"\n#include <cmath>\n#include <cstdio>")
if(NOT shared STREQUAL expected)
  message(FATAL_ERROR "the shared includes are\n${shared}\ninstead of\n${expected}")
endif()

set(number 0)
foreach(unsortable "#  include \"own.h\"" "#include MACRO_HEADER" "#include\"own.h\"" "#if 1\n#include <vector>\n#endif"
                   "#include \"../shell/shell.h\"" "#include \"/usr/include/stdio.h\"")
  math(EXPR number "${number} + 1")
  set(file ${SCRATCH}/program/case_${number}.cpp)
  file(WRITE ${file} "#include <cstdio>\n${unsortable}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DSCRATCH=${SCRATCH} -DSORT_ONE=${file} -P ${CMAKE_CURRENT_LIST_FILE}
                  RESULT_VARIABLE result ERROR_VARIABLE error)
  # CMake wraps a message's lines.
  string(REGEX REPLACE "[ \n]+" " " error "${error}")
  if(result EQUAL 0 OR NOT error MATCHES "case_${number}.cpp: the namespace wrapping of the browser's module cannot sort")
    message(FATAL_ERROR "'${unsortable}' was not refused with a message (exit ${result}): ${error}")
  endif()
endforeach()
message("include sorting: the shared includes sort, and ${number} kinds of line are refused")
