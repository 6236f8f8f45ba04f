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

# modlab_wrap_program_library(<program library>)
# Makes <program library>_namespaced (built only where something links it): the same sources, each
# compiled inside the namespace named after the library, so that the six programs, which share names
# such as WinMain, running or supportingText, link into one module. A wrapper per source includes first,
# outside the namespace, every header the program folder includes that is not its own (the C++ library,
# win32.h, the shell), so that those stay global: included again from within the namespace, their
# include guards leave them out. The program's own headers then land in the namespace with the sources
# that use them. The copy is made once the whole project is configured, so that it has every source,
# definition and option the library was given after this call.
function(modlab_wrap_program_library library)
  cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]]
                                           CALL modlab_make_namespaced_copy [[${library}]])")
endfunction()

# modlab_shared_includes(<variable> <program folder> <files>)
# The include lines of the headers the files include that are not the folder's own, sorted and one a
# line, in <variable>. An include line the wrapping cannot sort stops the configuration: one that is not
# plainly #include <header> or #include "header" at the start of its line (a comment may follow), one
# inside an #if (the wrapper would include the header unconditionally), and one that reaches a header
# by a path out of the folder.
function(modlab_shared_includes variable folder files)
  set(shared_headers "")
  foreach(file ${files})
    file(STRINGS ${file} directives REGEX "^[ \t]*#[ \t]*(if|endif|include)")
    set(depth 0)
    foreach(directive ${directives})
      if(directive MATCHES "^[ \t]*#[ \t]*if")
        math(EXPR depth "${depth} + 1")
        continue()
      elseif(directive MATCHES "^[ \t]*#[ \t]*endif")
        math(EXPR depth "${depth} - 1")
        continue()
      endif()
      set(problem "")
      if(NOT depth EQUAL 0)
        set(problem "it lies inside an #if, and the wrapper would include the header whatever the condition")
      elseif(NOT directive MATCHES "^#include ([<\"])([^>\"]+)[>\"][ \t]*(//.*)?$")
        set(problem "write it #include <header> or #include \"header\", from the start of its line")
      else()
        set(delimiter ${CMAKE_MATCH_1})
        set(header ${CMAKE_MATCH_2})
        if(delimiter STREQUAL "<")
          list(APPEND shared_headers "<${header}>")
        elseif(header MATCHES "(^|/)\\.\\.(/|$)" OR IS_ABSOLUTE ${header})
          string(CONCAT problem "it reaches a header out of the program folder by a path: include a header "
                                "of another layer by its name alone, as its include root gives it "
                                "(#include \"shell.h\")")
        elseif(NOT EXISTS ${folder}/${header})
          list(APPEND shared_headers "\"${header}\"")
        endif()
      endif()
      if(problem)
        message(FATAL_ERROR "${file}: the namespace wrapping of the browser's module cannot sort the include "
                            "line '${directive}': ${problem} (see modlab_wrap_program_library in "
                            "cmake/modlab.cmake).")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES shared_headers)
  list(SORT shared_headers)
  list(TRANSFORM shared_headers PREPEND "#include ")
  list(JOIN shared_headers "\n" shared_includes)
  set(${variable} "${shared_includes}" PARENT_SCOPE)
endfunction()

# Run at the end of the configuration (modlab_wrap_program_library): the namespaced copy of the library,
# with the library's build settings and its resource script's templates registered on demand, by
# <program library>::registerDialogTemplates(), since the six programs' templates share their ids.
function(modlab_make_namespaced_copy library)
  get_target_property(folder ${library} SOURCE_DIR)
  get_target_property(binary_folder ${library} BINARY_DIR)
  get_target_property(sources ${library} SOURCES)
  set(source_paths "")
  foreach(source ${sources})
    get_filename_component(source_path ${source} ABSOLUTE BASE_DIR ${folder})
    list(APPEND source_paths ${source_path})
  endforeach()
  file(GLOB program_files ${folder}/*.cpp ${folder}/*.h)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${program_files})
  set(scanned ${program_files} ${source_paths})
  list(REMOVE_DUPLICATES scanned)
  modlab_shared_includes(shared_includes ${folder} "${scanned}")

  set(wrapped "")
  foreach(source_path ${source_paths})
    get_filename_component(source_name ${source_path} NAME)
    set(wrapper ${binary_folder}/${library}_namespace/${source_name})
    file(CONFIGURE OUTPUT ${wrapper} CONTENT "\
// Generated by the build: ${source_name} of ${library} in the namespace ${library}.
${shared_includes}

namespace ${library} {
#include \"${source_path}\"
}  // namespace ${library}
")
    list(APPEND wrapped ${wrapper})
  endforeach()

  set(copy ${library}_namespaced)
  add_library(${copy} STATIC EXCLUDE_FROM_ALL ${wrapped})
  foreach(property COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FEATURES INCLUDE_DIRECTORIES LINK_LIBRARIES
                   INTERFACE_COMPILE_DEFINITIONS INTERFACE_COMPILE_OPTIONS INTERFACE_INCLUDE_DIRECTORIES
                   INTERFACE_LINK_LIBRARIES)
    get_target_property(value ${library} ${property})
    if(value)
      set_property(TARGET ${copy} PROPERTY ${property} "${value}")
    endif()
  endforeach()
  get_target_property(script ${library} MODLAB_RESOURCE_SCRIPT)
  if(script)
    modlab_read_resource_script(${copy} ${script} ${binary_folder}/${copy} ${library})
  endif()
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
