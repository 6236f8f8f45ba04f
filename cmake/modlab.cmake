# Build conventions shared by every target of the project.

# Warnings are errors in our own code.
add_library(modlab_warnings INTERFACE)
target_compile_options(modlab_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Werror)

# modlab_add_program(<executable> LIBRARY <program library>)
# An executable of one of the programs: its program library (window procedure, drawing, state, text) on
# the desktop backend, whose main() calls the program's WinMain.
function(modlab_add_program name)
  cmake_parse_arguments(ARG "" "LIBRARY" "" ${ARGN})
  if(WIN32)
    # The program folder's resource script carries dialog template 101 into the executable.
    file(GLOB resource_scripts ${CMAKE_CURRENT_SOURCE_DIR}/*.rc)
    add_executable(${name} WIN32 ${resource_scripts})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARY} user32 gdi32 kernel32)
  else()
    add_executable(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARY} modlab_desktop)
  endif()
  target_link_libraries(${name} PRIVATE modlab_warnings)
endfunction()

# modlab_add_test(<name> SOURCES <files...> LIBRARIES <targets...>)
# A GoogleTest executable; CTest runs every test case in a process of its own.
function(modlab_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main GTest::gmock modlab_warnings)
  target_compile_definitions(${name} PRIVATE MODLAB_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             MODLAB_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${ARG_PROPERTIES})
endfunction()
