# The keys the programs read (keys.tsv) for CMake, and the tables the build writes from it at configure
# time: MODLAB_KEYS holds the script names in the table's order, and for each MODLAB_KEY_<field>_<name> one
# field of its row: VIRTUAL_KEY, VALUE, CODES (a list), LABEL and SPOKEN_NAME. The tables are
# script_keys.h for C++ (through the target modlab_script_keys), MODLAB_WEB_KEYS_LIBRARY for the browser
# backend's JavaScript library and MODLAB_PAGE_KEY_TABLE for the program pages.

# A text as a JavaScript string between single quotes.
function(modlab_js_string variable text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "'" "\\'" text "${text}")
  set(${variable} "'${text}'" PARENT_SCOPE)
endfunction()

# Writes the three tables into <folder> from the table read last.
function(modlab_write_key_tables folder)
  list(LENGTH MODLAB_KEYS KEY_COUNT)
  list(JOIN MODLAB_KEYS ", " KEY_LIST)
  list(JOIN MODLAB_KEYS " " KEY_WORDS)
  set(CPP_KEY_ROWS "")
  set(CPP_KEY_CHECKS "")
  set(WEB_KEY_CODES "")
  set(PAGE_KEY_ROWS "")
  foreach(key ${MODLAB_KEYS})
    set(virtual_key ${MODLAB_KEY_VIRTUAL_KEY_${key}})
    set(value ${MODLAB_KEY_VALUE_${key}})
    string(APPEND CPP_KEY_ROWS "    {\"${key}\", ${virtual_key}},\n")
    string(APPEND CPP_KEY_CHECKS
      "static_assert(${virtual_key} == ${value}, \"keys.tsv gives ${virtual_key} the value ${value}, which win32.h does not\");\n")
    foreach(code ${MODLAB_KEY_CODES_${key}})
      string(APPEND WEB_KEY_CODES "    ${code}: ${value},\n")
    endforeach()
    list(GET MODLAB_KEY_CODES_${key} 0 button_code)
    modlab_js_string(label "${MODLAB_KEY_LABEL_${key}}")
    modlab_js_string(name "${MODLAB_KEY_SPOKEN_NAME_${key}}")
    string(APPEND PAGE_KEY_ROWS
      "  {script: '${key}', virtualKey: ${value}, code: '${button_code}', label: ${label}, name: ${name}},\n")
  endforeach()
  configure_file(${PROJECT_SOURCE_DIR}/cmake/script_keys.h.in ${folder}/include/script_keys.h @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/platform/backends/web/web_keys.js.in ${folder}/web_keys.js @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/web/key_table.js.in ${folder}/key_table.js @ONLY)
endfunction()

# Names, virtual keys and codes are identifiers, which every table can take as they are.
modlab_read_table(${CMAKE_CURRENT_LIST_DIR}/../keys.tsv "a key's six fields separated by tabs"
  PATTERN "^([A-Za-z0-9]+)\t(VK_[A-Z0-9_]+)\t(0x[0-9A-Fa-f]+)\t([A-Za-z0-9 ]+)\t([^\t]+)\t([^\t]+)$"
  NAMES MODLAB_KEYS FIELDS MODLAB_KEY VIRTUAL_KEY VALUE CODES LABEL SPOKEN_NAME LISTS CODES)

# A program reads only keys of the table: its page has a button for each and links may press them.
foreach(program ${MODLAB_PROGRAMS})
  foreach(key ${MODLAB_PROGRAM_KEYS_${program}})
    if(NOT key IN_LIST MODLAB_KEYS)
      message(FATAL_ERROR "programs.tsv gives ${program} the key ${key}, which keys.tsv does not have")
    endif()
  endforeach()
endforeach()

set(modlab_key_tables ${PROJECT_BINARY_DIR}/keys)
modlab_write_key_tables(${modlab_key_tables})
# Only the generated header: the folder is an include root that holds nothing else.
add_library(modlab_script_keys INTERFACE)
target_include_directories(modlab_script_keys INTERFACE ${modlab_key_tables}/include)
set(MODLAB_WEB_KEYS_LIBRARY ${modlab_key_tables}/web_keys.js)
set(MODLAB_PAGE_KEY_TABLE ${modlab_key_tables}/key_table.js)
