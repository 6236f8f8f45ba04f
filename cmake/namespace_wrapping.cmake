# The namespace wrapping of the browser's module of all six programs: a copy of each program library with
# every source compiled inside a namespace of its own (modlab_add_program in modlab.cmake asks for it).
# tests/namespaced_programs links the six copies natively and tries the include sorting.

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
                            "cmake/namespace_wrapping.cmake).")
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
