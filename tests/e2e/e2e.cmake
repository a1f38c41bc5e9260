# The whole-run script played by the shipped `refract` binary, headless, as a plain CTest test
# next to the in-process ones of test_e2e. Included from tests/CMakeLists.txt.
if(TARGET refract)
  add_test(NAME e2e_refract_headless_whole_run
    COMMAND ${CMAKE_COMMAND}
      -DREFRACT=$<TARGET_FILE:refract>
      -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/../data/e2e/whole_run.txt
      -DDATA_DIR=${CMAKE_CURRENT_BINARY_DIR}/e2e_refract_headless_data
      -P ${CMAKE_CURRENT_LIST_DIR}/RunRefractHeadless.cmake
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(e2e_refract_headless_whole_run PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy"
    TIMEOUT 300)
endif()
