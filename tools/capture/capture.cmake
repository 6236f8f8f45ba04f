# The capture engines: one executable per program (its program library on the capture host), installed
# beside each other in a private folder that modulation-lab-capture finds relative to itself.
include(GNUInstallDirs)

# Where the engines lie as seen from the folder of modulation-lab-capture, in the installed tree and,
# laid out the same way, in the build tree.
file(RELATIVE_PATH MODLAB_CAPTURE_ENGINE_DIR ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBEXECDIR}/modulation-lab)
cmake_path(APPEND MODLAB_BIN_DIR ${MODLAB_CAPTURE_ENGINE_DIR} OUTPUT_VARIABLE MODLAB_CAPTURE_ENGINE_BUILD_DIR)
cmake_path(NORMAL_PATH MODLAB_CAPTURE_ENGINE_BUILD_DIR)

# modlab_add_capture_engine(<program> <program library>)
# The executable <program>-capture: the program's WinMain run by the capture engine's main().
function(modlab_add_capture_engine program library)
  if(WIN32 OR EMSCRIPTEN)
    return()
  endif()
  set(engine ${program}-capture)
  # The engine's main() goes in as an object file, before the program library that holds WinMain.
  add_executable(${engine} $<TARGET_OBJECTS:modlab_capture_engine_main>)
  target_link_libraries(${engine} PRIVATE ${library} modlab_capture_engine modlab_warnings)
  set_target_properties(${engine} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${MODLAB_CAPTURE_ENGINE_BUILD_DIR})
  install(TARGETS ${engine} RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/modulation-lab)
  set_property(GLOBAL APPEND PROPERTY MODLAB_CAPTURE_ENGINES ${engine})
endfunction()
