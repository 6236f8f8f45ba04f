# Build conventions shared by every target of the project.

# The desktop programs and the capture tool, side by side in one folder of the build: scripts/run.sh
# starts them from there.
set(MODLAB_BIN_DIR ${PROJECT_BINARY_DIR}/bin)

# Warnings are errors in our own code.
add_library(modlab_warnings INTERFACE)
target_compile_options(modlab_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Werror)

# modlab_include_root(<variable> <root name> <path in root> <source path> [<path in root> <source path>...])
# A layer's include root: a folder of the build tree that holds links to exactly the given source folders
# and headers, under the given paths, and nothing else; its path goes to <variable>. A layer includes
# through the roots it is given, so a header of a layer above it is not found and the build fails.
function(modlab_include_root variable name)
  set(root ${PROJECT_BINARY_DIR}/include_roots/${name})
  set(entries ${ARGN})
  while(entries)
    list(POP_FRONT entries inside source)
    cmake_path(GET inside PARENT_PATH parent)
    file(MAKE_DIRECTORY ${root}/${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${source} ${root}/${inside} SYMBOLIC)
  endwhile()
  set(${variable} ${root} PARENT_SCOPE)
endfunction()

# modlab_add_program(<executable> LIBRARY <program library>)
# An executable of one of the programs: its program library (window procedure, drawing, state, text) on
# the desktop backend, whose main() calls the program's WinMain; on Windows, a GUI executable on the
# system's own USER32, GDI32 and KERNEL32, with the C and C++ runtimes linked in statically; with
# emscripten, a script for the program's page on the browser backend.
function(modlab_add_program name)
  cmake_parse_arguments(ARG "" "LIBRARY" "" ${ARGN})
  if(WIN32)
    # The resource script comes with the program library (modlab_add_resource_script), so the resource
    # compiler builds it into this executable.
    add_executable(${name} WIN32)
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARY} user32 gdi32 kernel32)
    # WinMain lives in the program library, which the linker scans before the C runtime that calls it:
    # marking it undefined from the start makes the linker take it from the library.
    target_link_options(${name} PRIVATE "LINKER:--undefined=WinMain")
    # All six executables side by side in the build folder, as the package and the tests expect them.
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
    install(TARGETS ${name} RUNTIME DESTINATION .)
  elseif(EMSCRIPTEN)
    # In the browser: the program library on the web backend, a script and its WebAssembly (font
    # inside) per program, written where the site is assembled.
    add_executable(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARY} modlab_web)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${MODLAB_WEB_SITE})
    modlab_web_program_files(${name})
  else()
    add_executable(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARY} modlab_desktop)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${MODLAB_BIN_DIR})
    modlab_add_capture_engine(${name} ${ARG_LIBRARY})
    install(TARGETS ${name})
  endif()
  target_link_libraries(${name} PRIVATE modlab_warnings)
endfunction()

# modlab_add_test(<name> SOURCES <files...> LIBRARIES <targets...>)
# A GoogleTest executable; CTest runs every test case in a process of its own.
function(modlab_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gtest_main GTest::gmock modlab_warnings)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_definitions(${name} PRIVATE MODLAB_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             MODLAB_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 PROPERTIES ${ARG_PROPERTIES})
endfunction()

# modlab_add_resource_script(<program library> <script.rc>)
# Makes the dialog templates of the script part of every executable that links the program library.
# On Windows the resource compiler compiles the script into each executable. Elsewhere modlab_rc reads it
# at build time (a script it cannot read fails the build with file:line) into C++ that registers the
# templates at start-up; its object file is handed to each executable directly, because a static
# library would drop an object that nothing references.
function(modlab_add_resource_script library script)
  get_filename_component(script_path ${script} ABSOLUTE)
  if(WIN32)
    target_sources(${library} INTERFACE ${script_path})
    return()
  endif()
  get_filename_component(script_name ${script} NAME_WE)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${library}_${script_name}_rc.cpp)
  add_custom_command(OUTPUT ${generated}
    COMMAND modlab_rc ${script_path} ${generated}
    DEPENDS modlab_rc ${script_path}
    COMMENT "Reading the dialog templates of ${script}"
    VERBATIM)
  add_library(${library}_resources OBJECT ${generated})
  target_link_libraries(${library}_resources PRIVATE modlab_dialog_template modlab_warnings)
  target_sources(${library} INTERFACE $<TARGET_OBJECTS:${library}_resources>)
  target_link_libraries(${library} INTERFACE modlab_dialog_template)
endfunction()
