# The list of the programs (programs.tsv) for CMake: MODLAB_PROGRAMS holds the executables in the table's
# order, and for each executable MODLAB_PROGRAM_<field>_<executable> one field of its row: FOLDER, TITLE
# (the window title), KEYS (a list), PAGE_TITLE and INDEX_LINE (the web page's).

include(${CMAKE_CURRENT_LIST_DIR}/tables.cmake)
modlab_read_table(${CMAKE_CURRENT_LIST_DIR}/../programs.tsv "six fields separated by tabs"
  PATTERN "^([^\t]+)\t([^\t]+)\t([^\t]+)\t([^\t]+)\t([^\t]+)\t([^\t]+)$"
  NAMES MODLAB_PROGRAMS FIELDS MODLAB_PROGRAM FOLDER TITLE KEYS PAGE_TITLE INDEX_LINE LISTS KEYS)
