# What `cmake --install` puts beside the programs, and the packages CPack makes of the install tree:
# on Linux menu entries, icons, metainfo, manual page and the Debian package; on Windows the zip and a
# per-user installer. Every executable brings its own install rule; this file only adds what surrounds them.

# The day the version in project() was released, in the two forms the manual page, the metainfo and the
# Debian changelog need.
set(MODLAB_RELEASE_DATE 2026-12-16)
set(MODLAB_RELEASE_DATE_RFC2822 "Wed, 16 Dec 2026 00:00:00 +0000")
# Software centres, menus and icon themes know the suite and its programs by these names.
set(MODLAB_APP_ID_PREFIX io.github.modulationlab)
set(MODLAB_APP_ID ${MODLAB_APP_ID_PREFIX}.ModulationLab)
set(MODLAB_PACKAGE_CONTACT "Modulation Lab and contributors <packages@modulation-lab.invalid>"
    CACHE STRING "Who answers for the packages, as 'Name <address>'")

set(CPACK_PACKAGE_NAME modulation-lab)
set(CPACK_PACKAGE_VENDOR "Modulation Lab and contributors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Interactive teaching programs about radio-frequency modulation")
set(CPACK_PACKAGE_CONTACT ${MODLAB_PACKAGE_CONTACT})
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Modulation Lab")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
# Values reach the package generators exactly as written here (the installer's lines hold backslashes).
set(CPACK_VERBATIM_VARIABLES ON)
# The executables go without their symbol tables: a fifth of the size.
set(CPACK_STRIP_FILES ON)
# File names and layout that differ between the generators of one run (zip and installer).
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/cpack_per_generator.cmake)

# modlab_package_name(<variable> <name>): a program's executable or folder name as the package names
# it after the prefix, one capital a word: angle-modulation-b is AngleModulationB, ccdf Ccdf.
function(modlab_package_name variable name)
  string(REGEX MATCHALL "[^_-]+" words ${name})
  set(result "")
  foreach(word ${words})
    string(SUBSTRING ${word} 0 1 first)
    string(SUBSTRING ${word} 1 -1 rest)
    string(TOUPPER ${first} first)
    string(APPEND result ${first}${rest})
  endforeach()
  set(${variable} ${result} PARENT_SCOPE)
endfunction()

# modlab_translate_file(<--desktop or --xml> <English file> <output>)
# The desktop entry or the metainfo in every language of po/LINGUAS, from the PO files (msgfmt: a
# desktop entry's Name, GenericName, Comment and Keywords; the metainfo's texts by the ITS rules gettext
# ships for it). An untranslated text has only its English.
find_program(MODLAB_MSGFMT msgfmt REQUIRED)
set(modlab_po_files "")
file(STRINGS ${PROJECT_SOURCE_DIR}/po/LINGUAS modlab_linguas REGEX "^[A-Za-z_]+$")
foreach(language ${modlab_linguas})
  list(APPEND modlab_po_files ${PROJECT_SOURCE_DIR}/po/${language}.po)
endforeach()
function(modlab_translate_file kind english output)
  cmake_path(GET output PARENT_PATH folder)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND ${MODLAB_MSGFMT} ${kind} --template=${english} -d ${PROJECT_SOURCE_DIR}/po -o ${output}
    DEPENDS ${english} ${modlab_po_files} ${PROJECT_SOURCE_DIR}/po/LINGUAS
    VERBATIM)
  set_property(GLOBAL APPEND PROPERTY MODLAB_TRANSLATED_FILES ${output})
endfunction()

# modlab_menu_entry(<executable>)
# How one program of programs.tsv appears in the menus: on Linux a desktop entry, on Windows a shortcut
# in the installer's Start-menu folder (MENU_FOLDER in its script). Its texts come from
# packaging/menu/<executable>.entry (Name, GenericName, Comment and Keywords, as a desktop entry writes
# them); its desktop id is the executable's package name, its icon the one of its program folder, which
# the builds of a folder share.
function(modlab_menu_entry executable)
  set(texts ${PROJECT_SOURCE_DIR}/packaging/menu/${executable}.entry)
  if(NOT EXISTS ${texts})
    message(FATAL_ERROR "programs.tsv names ${executable}, which has no menu entry: write ${texts} with the "
                        "lines Name=, GenericName=, Comment= and Keywords= of its desktop entry")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${texts})
  file(READ ${texts} content)
  foreach(field Name:NAME GenericName:GENERIC_NAME Comment:COMMENT Keywords:KEYWORDS)
    string(REPLACE ":" ";" field ${field})
    list(GET field 0 key)
    list(GET field 1 variable)
    if(NOT content MATCHES "(^|\n)${key}=([^\n]+)")
      message(FATAL_ERROR "${texts} lacks the line ${key}=")
    endif()
    set(ENTRY_${variable} "${CMAKE_MATCH_2}")
  endforeach()
  if(WIN32)
    string(APPEND MODLAB_NSIS_SHORTCUTS
           "  CreateShortCut \"\${MENU_FOLDER}\\${ENTRY_NAME}.lnk\" \"$INSTDIR\\${executable}.exe\"\n")
    string(APPEND MODLAB_NSIS_SHORTCUT_REMOVALS "  Delete \"\${MENU_FOLDER}\\${ENTRY_NAME}.lnk\"\n")
    set(MODLAB_NSIS_SHORTCUTS ${MODLAB_NSIS_SHORTCUTS} PARENT_SCOPE)
    set(MODLAB_NSIS_SHORTCUT_REMOVALS ${MODLAB_NSIS_SHORTCUT_REMOVALS} PARENT_SCOPE)
    return()
  endif()
  modlab_package_name(id ${executable})
  modlab_package_name(icon ${MODLAB_PROGRAM_FOLDER_${executable}})
  set(desktop_id ${MODLAB_APP_ID_PREFIX}.${id}.desktop)
  set(ENTRY_EXECUTABLE ${executable})
  set(ENTRY_ICON ${MODLAB_APP_ID_PREFIX}.${icon})
  configure_file(${PROJECT_SOURCE_DIR}/packaging/linux/program.desktop.in
                 ${PROJECT_BINARY_DIR}/packaging/english/${desktop_id} @ONLY)
  modlab_translate_file(--desktop ${PROJECT_BINARY_DIR}/packaging/english/${desktop_id}
                        ${PROJECT_BINARY_DIR}/packaging/applications/${desktop_id})
  string(APPEND MODLAB_METAINFO_LAUNCHABLES "  <launchable type=\"desktop-id\">${desktop_id}</launchable>\n")
  string(APPEND MODLAB_METAINFO_BINARIES "    <binary>${executable}</binary>\n")
  set(MODLAB_METAINFO_LAUNCHABLES ${MODLAB_METAINFO_LAUNCHABLES} PARENT_SCOPE)
  set(MODLAB_METAINFO_BINARIES ${MODLAB_METAINFO_BINARIES} PARENT_SCOPE)
endfunction()

foreach(program ${MODLAB_PROGRAMS})
  modlab_menu_entry(${program})
endforeach()

if(WIN32)
  # The zip and the installer hold the executables, a short text on how to run them, the licence and
  # the notices of what the executables carry, with Windows line ends so that every editor there shows
  # them as written.
  configure_file(packaging/README-windows.txt README.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(LICENSE LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(packaging/THIRD-PARTY-NOTICES.txt THIRD-PARTY-NOTICES.txt @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt ${PROJECT_BINARY_DIR}/LICENSE.txt
                ${PROJECT_BINARY_DIR}/THIRD-PARTY-NOTICES.txt DESTINATION .)

  set(CPACK_GENERATOR ZIP NSIS)
  # One entry in the list of installed programs, whatever the version, so that versions replace each
  # other and the installer can tell a newer one.
  set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY ModulationLab)
  set(CPACK_NSIS_PACKAGE_NAME "Modulation Lab")
  set(CPACK_NSIS_DISPLAY_NAME "Modulation Lab")
  set(CPACK_NSIS_CREATE_ICONS_EXTRA ${MODLAB_NSIS_SHORTCUTS})
  set(CPACK_NSIS_DELETE_ICONS_EXTRA ${MODLAB_NSIS_SHORTCUT_REMOVALS})
  # The installer's own words in every language, from the PO files, for NSIS.template.in to include
  # (CPack fills the template in with its own variables only, hence the name).
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(MODLAB_INSTALLER_STRINGS ${PROJECT_BINARY_DIR}/packaging/installer_strings.nsh)
  set(CPACK_MODLAB_INSTALLER_STRINGS ${MODLAB_INSTALLER_STRINGS})
  set(installer_strings ${PROJECT_SOURCE_DIR}/packaging/windows/installer_strings.py)
  add_custom_command(OUTPUT ${MODLAB_INSTALLER_STRINGS}
    COMMAND ${Python3_EXECUTABLE} ${installer_strings} ${PROJECT_SOURCE_DIR}/po ${MODLAB_INSTALLER_STRINGS}
    DEPENDS ${installer_strings} ${PROJECT_SOURCE_DIR}/cmake/po_file.py ${modlab_po_files}
            ${PROJECT_SOURCE_DIR}/po/LINGUAS
    VERBATIM)
  add_custom_target(modlab_installer_strings ALL DEPENDS ${MODLAB_INSTALLER_STRINGS})
  # CPack takes NSIS.template.in from here in place of its own: ours installs per user.
  set(CPACK_MODULE_PATH ${PROJECT_SOURCE_DIR}/packaging/windows)
  include(CPack)
  return()
endif()

# Icons: one drawing per program folder, packaging/icons/<folder>.svg, in the hicolor theme as it is and
# as bitmaps made from it at the usual sizes.
find_program(RSVG_CONVERT_PROGRAM rsvg-convert REQUIRED)
set(icon_bitmaps)
foreach(folder ${MODLAB_PROGRAM_FOLDERS})
  modlab_package_name(icon_id ${folder})
  set(icon_name ${MODLAB_APP_ID_PREFIX}.${icon_id})
  set(svg ${PROJECT_SOURCE_DIR}/packaging/icons/${folder}.svg)
  if(NOT EXISTS ${svg})
    message(FATAL_ERROR "The program folder ${folder} has no icon: draw ${svg}")
  endif()
  install(FILES ${svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${icon_name}.svg)
  foreach(size 16 22 24 32 48 64 128 256)
    set(png ${PROJECT_BINARY_DIR}/packaging/icons/${size}x${size}/${icon_name}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging/icons/${size}x${size}
      COMMAND ${RSVG_CONVERT_PROGRAM} --width ${size} --height ${size} --output ${png} ${svg}
      DEPENDS ${svg}
      COMMENT "Drawing the ${size} x ${size} icon ${icon_name}"
      VERBATIM)
    list(APPEND icon_bitmaps ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endforeach()

install(DIRECTORY ${PROJECT_BINARY_DIR}/packaging/applications/ DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(packaging/linux/metainfo.xml.in ${PROJECT_BINARY_DIR}/packaging/english/${MODLAB_APP_ID}.metainfo.xml
               @ONLY)
modlab_translate_file(--xml ${PROJECT_BINARY_DIR}/packaging/english/${MODLAB_APP_ID}.metainfo.xml
                      ${PROJECT_BINARY_DIR}/packaging/${MODLAB_APP_ID}.metainfo.xml)
install(FILES ${PROJECT_BINARY_DIR}/packaging/${MODLAB_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page, compressed as Debian wants it, and one link to it per command, so that `man ccdf`
# finds it as well as `man modulation-lab`.
set(manual_dir ${PROJECT_BINARY_DIR}/packaging/man1)
configure_file(packaging/linux/modulation-lab.1.in ${manual_dir}/modulation-lab.1 @ONLY)
configure_file(packaging/linux/modulation-lab-capture.1.in ${manual_dir}/modulation-lab-capture.1 @ONLY)
configure_file(packaging/linux/changelog.in ${PROJECT_BINARY_DIR}/packaging/doc/changelog @ONLY)
configure_file(packaging/linux/copyright.in ${PROJECT_BINARY_DIR}/packaging/doc/copyright @ONLY)
set(compressed)
foreach(file man1/modulation-lab.1 man1/modulation-lab-capture.1 doc/changelog)
  set(gz ${PROJECT_BINARY_DIR}/packaging/${file}.gz)
  add_custom_command(OUTPUT ${gz}
    COMMAND gzip -9 --no-name --force --keep ${PROJECT_BINARY_DIR}/packaging/${file}
    DEPENDS ${PROJECT_BINARY_DIR}/packaging/${file}
    VERBATIM)
  list(APPEND compressed ${gz})
endforeach()
set(manual_links)
foreach(command ${MODLAB_PROGRAMS})
  file(CREATE_LINK modulation-lab.1.gz ${manual_dir}/${command}.1.gz SYMBOLIC)
  list(APPEND manual_links ${manual_dir}/${command}.1.gz)
endforeach()
get_property(translated_files GLOBAL PROPERTY MODLAB_TRANSLATED_FILES)
add_custom_target(modlab_desktop_files ALL DEPENDS ${icon_bitmaps} ${compressed} ${translated_files})
install(FILES ${manual_dir}/modulation-lab.1.gz ${manual_dir}/modulation-lab-capture.1.gz ${manual_links}
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/packaging/doc/changelog.gz ${PROJECT_BINARY_DIR}/packaging/doc/copyright
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/modulation-lab)

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The programs ask fontconfig for Arial, which the Liberation fonts stand in for, and for a face that
# holds the Chinese and Japanese characters the Latin faces lack.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-noto-cjk")
set(CPACK_PACKAGE_DESCRIPTION
    "Four programs for teaching radio-frequency modulation, each in a window of its
own and driven by a few keys: the Bessel spectrum and phasor chain of phase
modulation, the complementary cumulative distribution function of a noise-like
signal, the vectors, traces and spectrum of amplitude modulation, and a
frequency-modulated carrier with its instantaneous frequency.")
include(CPack)
