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
# system's own USER32, GDI32 and KERNEL32, with the C and C++ runtimes linked in statically. With
# emscripten there is no executable per program: the six program libraries, each in a namespace of its
# own (modlab_wrap_program_library), go into the one module that every page loads
# (platform/backends/web/CMakeLists.txt), which starts the program the page names. The program library
# of each executable is kept in the global property MODLAB_PROGRAM_LIBRARY_<executable>.
function(modlab_add_program name)
  cmake_parse_arguments(ARG "" "LIBRARY" "" ${ARGN})
  set_property(GLOBAL PROPERTY MODLAB_PROGRAM_LIBRARY_${name} ${ARG_LIBRARY})
  if(WIN32)
    # The resource script comes with the program library (modlab_add_resource_script), so the resource
    # compiler builds it into this executable.
    add_executable(${name} WIN32)
    # Its manifest asks for the UTF-8 code page, the encoding of the programs' strings.
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/packaging/windows/manifest.rc)
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARY} user32 gdi32 kernel32)
    # WinMain lives in the program library, which the linker scans before the C runtime that calls it:
    # marking it undefined from the start makes the linker take it from the library.
    target_link_options(${name} PRIVATE "LINKER:--undefined=WinMain")
    # All six executables side by side in the build folder, as the package and the tests expect them.
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
    install(TARGETS ${name} RUNTIME DESTINATION .)
    target_link_libraries(${name} PRIVATE modlab_warnings)
    return()
  endif()
  # The browser's module links the namespaced copy; on the desktop a test links all six copies, so that
  # what would break the module breaks the desktop build too (tests/namespaced_programs).
  modlab_wrap_program_library(${ARG_LIBRARY})
  if(EMSCRIPTEN)
    # Only the namespaced copy goes into the module.
    set_target_properties(${ARG_LIBRARY} PROPERTIES EXCLUDE_FROM_ALL ON)
    set_property(GLOBAL APPEND PROPERTY MODLAB_WEB_PROGRAMS "${name}:${ARG_LIBRARY}")
    return()
  endif()
  add_executable(${name})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARY} modlab_desktop modlab_warnings)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${MODLAB_BIN_DIR})
  modlab_add_capture_engine(${name} ${ARG_LIBRARY})
  install(TARGETS ${name})
endfunction()

# modlab_add_program_build(<executable> LIBRARY <program library> SOURCES <files...>
#                          RESOURCE_SCRIPT <script.rc> [DEFINITIONS <NAME=value>...])
# One build of the program folder being configured: the program library, which holds everything but
# the platform so that the tests can run it on the headless backend, made of the folder's sources (with
# the definitions that tell this build from the folder's others, where it has more than one), and its
# executable (modlab_add_program).
function(modlab_add_program_build executable)
  cmake_parse_arguments(ARG "" "LIBRARY;RESOURCE_SCRIPT" "SOURCES;DEFINITIONS" ${ARGN})
  add_library(${ARG_LIBRARY} STATIC ${ARG_SOURCES})
  target_include_directories(${ARG_LIBRARY} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_compile_definitions(${ARG_LIBRARY} PRIVATE ${ARG_DEFINITIONS})
  target_link_libraries(${ARG_LIBRARY} PUBLIC modlab_shell PRIVATE modlab_warnings)
  # The formulas are evaluated operation by operation as written; no fused multiply-adds, which would
  # move computed points across pixel boundaries and samples across a threshold.
  target_compile_options(${ARG_LIBRARY} PRIVATE -ffp-contract=off)
  modlab_add_resource_script(${ARG_LIBRARY} ${ARG_RESOURCE_SCRIPT})
  modlab_add_program(${executable} LIBRARY ${ARG_LIBRARY})
endfunction()

# The browser's module: each program library copied into a namespace of its own.
include(${CMAKE_CURRENT_LIST_DIR}/namespace_wrapping.cmake)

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
# library would drop an object that nothing references. The library's namespaced copy, which the
# browser's module of all six programs links, registers them when the module starts that program
# (modlab_wrap_program_library). The script's path is kept in the library's MODLAB_RESOURCE_SCRIPT.
function(modlab_add_resource_script library script)
  get_filename_component(script_path ${script} ABSOLUTE)
  set_property(TARGET ${library} PROPERTY MODLAB_RESOURCE_SCRIPT ${script_path})
  if(WIN32)
    target_sources(${library} INTERFACE ${script_path})
    return()
  endif()
  # The browser links only the namespaced copy, which reads the script for itself.
  if(NOT EMSCRIPTEN)
    get_filename_component(script_name ${script} NAME_WE)
    modlab_read_resource_script(${library} ${script_path} ${CMAKE_CURRENT_BINARY_DIR}/${library}_${script_name} "")
  endif()
endfunction()

# modlab_read_resource_script(<library> <script path> <output path without .cpp> <namespace or "">)
# The C++ that modlab_rc writes from the script, as an object library handed on by <library>: it registers
# the templates at start-up, or, given a namespace, in <namespace>::registerDialogTemplates().
function(modlab_read_resource_script library script_path output namespace)
  get_filename_component(script_name ${script_path} NAME)
  set(generated ${output}_rc.cpp)
  add_custom_command(OUTPUT ${generated}
    COMMAND modlab_rc ${script_path} ${generated} ${namespace}
    DEPENDS modlab_rc ${script_path}
    COMMENT "Reading the dialog templates of ${script_name}"
    VERBATIM)
  add_library(${library}_resources OBJECT EXCLUDE_FROM_ALL ${generated})
  target_link_libraries(${library}_resources PRIVATE modlab_dialog_template modlab_warnings)
  target_sources(${library} INTERFACE $<TARGET_OBJECTS:${library}_resources>)
  target_link_libraries(${library} INTERFACE modlab_dialog_template)
endfunction()
