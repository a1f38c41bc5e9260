# `refract-balance --json` as shipped, in a short version: one seed, two strategies, a short
# limit. Included from tests/CMakeLists.txt.
if(TARGET refract-balance)
  add_test(NAME balance_refract_short
    COMMAND ${CMAKE_COMMAND}
      -DBALANCE=$<TARGET_FILE:refract-balance>
      -DDATA_DIR=${CMAKE_CURRENT_BINARY_DIR}/balance_refract_short_data
      -P ${CMAKE_CURRENT_LIST_DIR}/RunRefractBalance.cmake
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(balance_refract_short PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy"
    TIMEOUT 600)
endif()
