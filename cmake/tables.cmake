# Reading the project's tables (programs.tsv, keys.tsv): one row a line, its fields separated by tabs; a
# line that starts with # is a comment.

# modlab_read_table(<table> <what a row holds> PATTERN <regex> NAMES <variable> FIELDS <prefix> <field>...
#                   [LISTS <field>...])
# Every row must match PATTERN, which has a group for the row's name and then one for each field. Sets
# <variable> to the names in the table's order and, for each name, <prefix>_<field>_<name> to the field
# (for a field in LISTS, the list of its words), in the caller's scope.
function(modlab_read_table table what)
  cmake_parse_arguments(ARG "" "PATTERN;NAMES" "FIELDS;LISTS" ${ARGN})
  list(POP_FRONT ARG_FIELDS prefix)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  # file(STRINGS) keeps a semicolon inside a line as part of that line.
  file(STRINGS ${table} rows ENCODING UTF-8)
  set(names "")
  foreach(row IN LISTS rows)
    if(row MATCHES "^#")
      continue()
    endif()
    if(NOT row MATCHES "${ARG_PATTERN}")
      message(FATAL_ERROR "${table}: this line does not have ${what}: ${row}")
    endif()
    set(name ${CMAKE_MATCH_1})
    list(APPEND names ${name})
    set(group 2)
    foreach(field ${ARG_FIELDS})
      set(value "${CMAKE_MATCH_${group}}")
      if(field IN_LIST ARG_LISTS)
        string(REPLACE " " ";" value "${value}")
      endif()
      set(${prefix}_${field}_${name} "${value}" PARENT_SCOPE)
      math(EXPR group "${group} + 1")
    endforeach()
  endforeach()
  set(${ARG_NAMES} "${names}" PARENT_SCOPE)
endfunction()
