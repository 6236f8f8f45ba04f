# The list of the programs (programs.tsv) for CMake: MODLAB_PROGRAMS holds the executables in the table's
# order, MODLAB_PROGRAM_FOLDERS their source folders (each once, in the order they first appear), and for
# each executable MODLAB_PROGRAM_<field>_<executable> one field of its row: FOLDER, TITLE (the window
# title), KEYS (a list), PAGE_TITLE and INDEX_LINE (the web page's) and GALLERY (the capture arguments).

include(${CMAKE_CURRENT_LIST_DIR}/tables.cmake)
modlab_read_table(${CMAKE_CURRENT_LIST_DIR}/../programs.tsv "seven fields separated by tabs"
  PATTERN "^([^\t]+)\t([^\t]+)\t([^\t]+)\t([^\t]+)\t([^\t]+)\t([^\t]+)\t([^\t]+)$"
  NAMES MODLAB_PROGRAMS
  FIELDS MODLAB_PROGRAM FOLDER TITLE KEYS PAGE_TITLE INDEX_LINE GALLERY LISTS KEYS)
set(MODLAB_PROGRAM_FOLDERS "")
foreach(program ${MODLAB_PROGRAMS})
  list(APPEND MODLAB_PROGRAM_FOLDERS ${MODLAB_PROGRAM_FOLDER_${program}})
endforeach()
list(REMOVE_DUPLICATES MODLAB_PROGRAM_FOLDERS)
