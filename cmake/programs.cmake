# The list of the programs (programs.tsv) for CMake: MODLAB_PROGRAMS holds the executables in the table's
# order, MODLAB_PROGRAM_FOLDERS their source folders (each once, in the order they first appear), and for
# each executable MODLAB_PROGRAM_<field>_<executable> one field of its row: FOLDER, TITLE (the window
# title), KEYS (a list), PAGE_TITLE and INDEX_LINE (the web page's) and GALLERY (the capture arguments).

function(modlab_read_programs table)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table})
  # file(STRINGS) keeps a semicolon inside a line as part of that line.
  file(STRINGS ${table} rows)
  set(programs "")
  set(folders "")
  foreach(row IN LISTS rows)
    if(row MATCHES "^#")
      continue()
    endif()
    if(NOT row MATCHES "^([^\t]+)\t([^\t]+)\t([^\t]+)\t([^\t]+)\t([^\t]+)\t([^\t]+)\t([^\t]+)$")
      message(FATAL_ERROR "${table}: this line does not have seven fields separated by tabs: ${row}")
    endif()
    set(program ${CMAKE_MATCH_1})
    list(APPEND programs ${program})
    list(APPEND folders ${CMAKE_MATCH_2})
    set(MODLAB_PROGRAM_FOLDER_${program} "${CMAKE_MATCH_2}" PARENT_SCOPE)
    set(MODLAB_PROGRAM_TITLE_${program} "${CMAKE_MATCH_3}" PARENT_SCOPE)
    string(REPLACE " " ";" keys "${CMAKE_MATCH_4}")
    set(MODLAB_PROGRAM_KEYS_${program} "${keys}" PARENT_SCOPE)
    set(MODLAB_PROGRAM_PAGE_TITLE_${program} "${CMAKE_MATCH_5}" PARENT_SCOPE)
    set(MODLAB_PROGRAM_INDEX_LINE_${program} "${CMAKE_MATCH_6}" PARENT_SCOPE)
    set(MODLAB_PROGRAM_GALLERY_${program} "${CMAKE_MATCH_7}" PARENT_SCOPE)
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set(MODLAB_PROGRAMS "${programs}" PARENT_SCOPE)
  set(MODLAB_PROGRAM_FOLDERS "${folders}" PARENT_SCOPE)
endfunction()

modlab_read_programs(${CMAKE_CURRENT_LIST_DIR}/../programs.tsv)
