# The installed layout, run from a temporary prefix outside the build and source trees.
# Included from tests/CMakeLists.txt.
if(TARGET refract)
  add_test(NAME install_runs_from_its_prefix
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR}
            -P ${CMAKE_CURRENT_LIST_DIR}/RunInstalled.cmake)
  set_tests_properties(install_runs_from_its_prefix PROPERTIES TIMEOUT 300)
endif()

# The .deb, where the tools that make one are at hand (dpkg-dev, file: scripts/install-deps).
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(DPKG_DEB dpkg-deb)
if(TARGET refract AND DPKG_SHLIBDEPS AND DPKG_DEB)
  add_test(NAME install_package_deb
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${CMAKE_BINARY_DIR} -DCPACK=${CMAKE_CPACK_COMMAND}
            -P ${CMAKE_CURRENT_LIST_DIR}/BuildPackage.cmake)
  set_tests_properties(install_package_deb PROPERTIES TIMEOUT 300)
endif()
