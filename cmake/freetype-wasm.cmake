# FreeType for the browser build, compiled from Debian's source package of the FreeType that the desktop
# build uses (scripts/build-web.sh fetches and unpacks it), so that every glyph has the desktop's pixels.
# Only what the programs use is built: TrueType faces, the smooth rasterizer, no compressed font formats.
set(MODLAB_FREETYPE_SOURCE "" CACHE PATH "Unpacked FreeType source package (scripts/build-web.sh fetches it)")
if(NOT EXISTS "${MODLAB_FREETYPE_SOURCE}/src/smooth/ftgrays.c")
  message(FATAL_ERROR "No FreeType source at MODLAB_FREETYPE_SOURCE='${MODLAB_FREETYPE_SOURCE}'; "
                      "scripts/build-web.sh fetches it and configures this build")
endif()

set(freetype_generated ${CMAKE_CURRENT_BINARY_DIR}/freetype-wasm)

# The module list: the TrueType driver, the SFNT tables it reads and the anti-aliasing rasterizer.
file(WRITE ${freetype_generated}/modlab_ftmodule.h.in
  "FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )\n"
  "FT_USE_MODULE( FT_Module_Class, sfnt_module_class )\n"
  "FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )\n")
configure_file(${freetype_generated}/modlab_ftmodule.h.in ${freetype_generated}/modlab_ftmodule.h COPYONLY)

# The options header without the compressed-font and external-library options: nothing here links zlib,
# bzip2, libpng, HarfBuzz or Brotli.
file(READ ${MODLAB_FREETYPE_SOURCE}/include/freetype/config/ftoption.h freetype_options)
foreach(option FT_CONFIG_OPTION_USE_ZLIB FT_CONFIG_OPTION_USE_LZW FT_CONFIG_OPTION_USE_BZIP2
               FT_CONFIG_OPTION_USE_PNG FT_CONFIG_OPTION_USE_HARFBUZZ FT_CONFIG_OPTION_USE_BROTLI)
  string(REGEX REPLACE "\n#define ${option}\n" "\n/* ${option} left out */\n" freetype_options "${freetype_options}")
endforeach()
# Nor what the pages' two faces never use, which only makes the module larger: they are plain TrueType
# outline faces (cmap format 4, no variations, no bitmaps or colour layers, not in a Mac resource fork) and
# glyphs are found by character code, never by name. None of these changes a glyph's pixels.
foreach(option FT_CONFIG_OPTION_MAC_FONTS FT_CONFIG_OPTION_GUESSING_EMBEDDED_RFORK FT_CONFIG_OPTION_INCREMENTAL
               FT_CONFIG_OPTION_SVG FT_CONFIG_OPTION_POSTSCRIPT_NAMES FT_CONFIG_OPTION_ADOBE_GLYPH_LIST
               TT_CONFIG_OPTION_EMBEDDED_BITMAPS TT_CONFIG_OPTION_COLOR_LAYERS TT_CONFIG_OPTION_POSTSCRIPT_NAMES
               TT_CONFIG_OPTION_GX_VAR_SUPPORT TT_CONFIG_OPTION_BDF TT_CONFIG_CMAP_FORMAT_0 TT_CONFIG_CMAP_FORMAT_2
               TT_CONFIG_CMAP_FORMAT_6 TT_CONFIG_CMAP_FORMAT_8 TT_CONFIG_CMAP_FORMAT_10 TT_CONFIG_CMAP_FORMAT_13
               TT_CONFIG_CMAP_FORMAT_14)
  string(FIND "${freetype_options}" "\n#define ${option}\n" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "FreeType's ftoption.h no longer defines ${option} as expected; check the options "
                        "left out in ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  string(REPLACE "\n#define ${option}\n" "\n/* ${option} left out */\n" freetype_options "${freetype_options}")
endforeach()
file(WRITE ${freetype_generated}/modlab_ftoption.h.in "${freetype_options}")
configure_file(${freetype_generated}/modlab_ftoption.h.in ${freetype_generated}/modlab_ftoption.h COPYONLY)

# The smooth rasterizer flattens curves by a method it picks per processor; x86-64 (where the desktop
# runs) takes the DDA method, WebAssembly would take the other, and a few glyph pixels would differ by a
# level. The copy compiled here takes the x86-64 choice.
file(READ ${MODLAB_FREETYPE_SOURCE}/src/smooth/ftgrays.c freetype_grays)
string(REPLACE "#if FT_SSE2                || \\" "#if 1 || FT_SSE2           || \\" freetype_grays_dda "${freetype_grays}")
if(freetype_grays_dda STREQUAL freetype_grays)
  message(FATAL_ERROR "FreeType's ftgrays.c no longer chooses its curve flattening as expected; "
                      "check BEZIER_USE_DDA in ${MODLAB_FREETYPE_SOURCE}/src/smooth/ftgrays.c")
endif()
file(WRITE ${freetype_generated}/smooth/ftgrays.c.in "${freetype_grays_dda}")
configure_file(${freetype_generated}/smooth/ftgrays.c.in ${freetype_generated}/smooth/ftgrays.c COPYONLY)

# The Unix stream code maps a face's whole file into memory at once; the plain one reads it piece by piece,
# and in the browser every piece is a call out to the JavaScript file system (a profile of the first paint
# found some 70 ms of the page's time there on a busy machine).
add_library(modlab_freetype_wasm STATIC
  ${MODLAB_FREETYPE_SOURCE}/builds/unix/ftsystem.c
  ${MODLAB_FREETYPE_SOURCE}/src/base/ftinit.c
  ${MODLAB_FREETYPE_SOURCE}/src/base/ftdebug.c
  ${MODLAB_FREETYPE_SOURCE}/src/base/ftbase.c
  ${MODLAB_FREETYPE_SOURCE}/src/base/ftbitmap.c
  ${MODLAB_FREETYPE_SOURCE}/src/truetype/truetype.c
  ${MODLAB_FREETYPE_SOURCE}/src/sfnt/sfnt.c
  ${MODLAB_FREETYPE_SOURCE}/src/smooth/ftsmooth.c
  ${freetype_generated}/smooth/ftgrays.c)
# The rasterizer is compiled as two files (smooth.c would include the unchanged ftgrays.c).
target_include_directories(modlab_freetype_wasm PRIVATE ${MODLAB_FREETYPE_SOURCE}/src/smooth)
target_include_directories(modlab_freetype_wasm SYSTEM PUBLIC ${MODLAB_FREETYPE_SOURCE}/include ${freetype_generated})
target_compile_definitions(modlab_freetype_wasm
  PRIVATE FT2_BUILD_LIBRARY HAVE_UNISTD_H HAVE_FCNTL_H MUNMAP_USES_VOIDP
  PUBLIC "FT_CONFIG_MODULES_H=<modlab_ftmodule.h>" "FT_CONFIG_OPTIONS_H=<modlab_ftoption.h>")
target_compile_options(modlab_freetype_wasm PRIVATE -O2 -w)
