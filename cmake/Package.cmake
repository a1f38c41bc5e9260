# `make package`: a .deb of the install layout (cmake/Install.cmake) under /usr. Its
# dependencies come from the shared libraries the programs actually link (dpkg-shlibdeps),
# plus the fonts the labels are drawn with, which nothing links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME refract)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Refract")
set(CPACK_PACKAGE_CONTACT "Refract developers <refract@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tower-defence game where every bullet can be bent, split and sped up")
set(CPACK_PACKAGE_DESCRIPTION "Enemies walk a flow field to the heart; the player spends mana on launchers
that fire volleys of bullets and on modifiers that change every bullet flying
through them. Includes a map editor and a level checker.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-droid-fallback")
include(CPack)
