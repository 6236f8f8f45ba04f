# The catalogues: every language of po/LINGUAS and the pseudo-language en_XA (made from the template at
# build time), each checked and compiled with msgfmt into <build>/po/<name>.mo, and those compiled into
# the programs as bytes (compiled_catalogues.cpp), except in the browser, whose page fetches the one it
# needs. A check that fails (a format that differs from the English, a translation longer than the
# buffer its text is copied into) fails the build.
find_program(MODLAB_MSGFMT msgfmt REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)

set(MODLAB_PO_DIR ${PROJECT_SOURCE_DIR}/po)
set(MODLAB_CATALOGUE_DIR ${PROJECT_BINARY_DIR}/po)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${MODLAB_PO_DIR}/LINGUAS)
file(STRINGS ${MODLAB_PO_DIR}/LINGUAS MODLAB_LANGUAGES REGEX "^[A-Za-z_]+$")
set(template ${MODLAB_PO_DIR}/modulation-lab.pot)
set(limits ${PROJECT_SOURCE_DIR}/cmake/catalogue_limits.py)

add_custom_command(OUTPUT ${MODLAB_CATALOGUE_DIR}/en_XA.po
  COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/pseudo_language.py ${template}
          ${MODLAB_CATALOGUE_DIR}/en_XA.po
  DEPENDS ${template} ${PROJECT_SOURCE_DIR}/cmake/pseudo_language.py
  VERBATIM)

set(catalogue_files "")
set(catalogue_list "")
foreach(name ${MODLAB_LANGUAGES} en_XA)
  if(name STREQUAL "en_XA")
    set(po ${MODLAB_CATALOGUE_DIR}/en_XA.po)
  else()
    set(po ${MODLAB_PO_DIR}/${name}.po)
  endif()
  set(mo ${MODLAB_CATALOGUE_DIR}/${name}.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${MODLAB_MSGFMT} --check --output-file=${mo} ${po}
    COMMAND ${Python3_EXECUTABLE} ${limits} ${template} ${po}
    DEPENDS ${po} ${template} ${limits}
    VERBATIM)
  list(APPEND catalogue_files ${mo})
  list(APPEND catalogue_list "${name}=${mo}")
endforeach()
add_custom_target(modlab_catalogues ALL DEPENDS ${catalogue_files})

set(MODLAB_COMPILED_CATALOGUES ${MODLAB_CATALOGUE_DIR}/compiled_catalogues.cpp)
add_custom_command(OUTPUT ${MODLAB_COMPILED_CATALOGUES}
  COMMAND ${CMAKE_COMMAND} "-DCATALOGUES=${catalogue_list}" -DOUTPUT=${MODLAB_COMPILED_CATALOGUES}
          -P ${PROJECT_SOURCE_DIR}/cmake/embed_catalogues.cmake
  DEPENDS ${catalogue_files} ${PROJECT_SOURCE_DIR}/cmake/embed_catalogues.cmake
  VERBATIM)
