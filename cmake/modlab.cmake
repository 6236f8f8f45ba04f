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
# (platform/backends/web/CMakeLists.txt), which starts the program the page names.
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
    modlab_wrap_program_library(${ARG_LIBRARY})
    set_property(GLOBAL APPEND PROPERTY MODLAB_WEB_PROGRAMS "${name}:${ARG_LIBRARY}")
    return()
  else()
    add_executable(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LIBRARY} modlab_desktop)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${MODLAB_BIN_DIR})
    modlab_add_capture_engine(${name} ${ARG_LIBRARY})
    install(TARGETS ${name})
  endif()
  target_link_libraries(${name} PRIVATE modlab_warnings)
endfunction()

# modlab_wrap_program_library(<program library>)
# Compiles each source of the program library inside the namespace named after the library, so that the
# six programs, which share names such as WinMain, running or supportingText, link into one module. A
# wrapper per source includes first, outside the namespace, every header the program folder includes
# that is not its own (the C++ library, win32.h, the shell), so that those stay global: included again
# from within the namespace, their include guards leave them out. The program's own headers then land
# in the namespace with the sources that use them.
function(modlab_wrap_program_library library)
  get_target_property(folder ${library} SOURCE_DIR)
  get_target_property(sources ${library} SOURCES)
  file(GLOB program_files ${folder}/*.cpp ${folder}/*.h)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${program_files})
  set(shared_headers "")
  foreach(file ${program_files})
    file(STRINGS ${file} includes REGEX "^#include [<\"]")
    foreach(include ${includes})
      string(REGEX REPLACE "^#include ([<\"])([^>\"]+)[>\"].*$" "\\1;\\2" parts "${include}")
      list(GET parts 0 delimiter)
      list(GET parts 1 header)
      if(delimiter STREQUAL "<")
        list(APPEND shared_headers "<${header}>")
      elseif(NOT EXISTS ${folder}/${header})
        list(APPEND shared_headers "\"${header}\"")
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES shared_headers)
  list(SORT shared_headers)
  list(TRANSFORM shared_headers PREPEND "#include ")
  list(JOIN shared_headers "\n" shared_includes)
  set(wrapped "")
  foreach(source ${sources})
    get_filename_component(source_path ${source} ABSOLUTE BASE_DIR ${folder})
    get_filename_component(source_name ${source} NAME)
    set(wrapper ${CMAKE_CURRENT_BINARY_DIR}/${library}_namespace/${source_name})
    file(CONFIGURE OUTPUT ${wrapper} CONTENT "\
// Generated by the build: ${source_name} of ${library} in the namespace ${library}.
${shared_includes}

namespace ${library} {
#include \"${source_path}\"
}  // namespace ${library}
")
    list(APPEND wrapped ${wrapper})
  endforeach()
  set_property(TARGET ${library} PROPERTY SOURCES ${wrapped})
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
# library would drop an object that nothing references. In the browser's one module of all six programs
# each program's templates are registered by <program library>::registerDialogTemplates() instead, which
# the module calls for the program it starts.
function(modlab_add_resource_script library script)
  get_filename_component(script_path ${script} ABSOLUTE)
  if(WIN32)
    target_sources(${library} INTERFACE ${script_path})
    return()
  endif()
  set(on_demand "")
  if(EMSCRIPTEN)
    set(on_demand ${library})
  endif()
  get_filename_component(script_name ${script} NAME_WE)
  set(generated ${CMAKE_CURRENT_BINARY_DIR}/${library}_${script_name}_rc.cpp)
  add_custom_command(OUTPUT ${generated}
    COMMAND modlab_rc ${script_path} ${generated} ${on_demand}
    DEPENDS modlab_rc ${script_path}
    COMMENT "Reading the dialog templates of ${script}"
    VERBATIM)
  add_library(${library}_resources OBJECT ${generated})
  target_link_libraries(${library}_resources PRIVATE modlab_dialog_template modlab_warnings)
  target_sources(${library} INTERFACE $<TARGET_OBJECTS:${library}_resources>)
  target_link_libraries(${library} INTERFACE modlab_dialog_template)
endfunction()
