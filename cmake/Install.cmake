# Install rules: the layout a desktop Linux system expects, under any prefix.
#
#   bin/refract, bin/refract-editor, bin/refract-level
#   share/refract/Resources/          the resource store, with the sounds synthesised at build time
#   share/applications/               the desktop entry
#   share/icons/hicolor/{scalable,256x256}/apps/   the icon as SVG and PNG
#   share/metainfo/                   the AppStream description
#   share/man/man6/                   a man page per program, made from its --help
#
# The programs find share/refract relative to their own folder (engine/core/DataFolders.h),
# so bin/ and share/ are fixed names here rather than GNUInstallDirs' configurable ones.
set(REFRACT_APP_ID net.refractgame.Refract)
set(REFRACT_RELEASE_DATE 2026-12-25)
set(REFRACT_DESKTOP_SOURCE ${CMAKE_SOURCE_DIR}/data/desktop)
set(REFRACT_DESKTOP_BUILD ${CMAKE_BINARY_DIR}/desktop)
set(REFRACT_PROGRAMS refract refract-editor refract-level)

install(TARGETS ${REFRACT_PROGRAMS} RUNTIME DESTINATION bin)
install(DIRECTORY ${REFRACT_SOURCE_DATA_DIR}/Resources DESTINATION share/refract)
install(DIRECTORY ${CMAKE_BINARY_DIR}/Resources/ DESTINATION share/refract/Resources)

install(FILES ${REFRACT_DESKTOP_SOURCE}/${REFRACT_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${REFRACT_ICON_SVG} DESTINATION share/icons/hicolor/scalable/apps RENAME ${REFRACT_APP_ID}.svg)
install(FILES ${REFRACT_ICON_PNG} DESTINATION share/icons/hicolor/256x256/apps RENAME ${REFRACT_APP_ID}.png)
configure_file(${REFRACT_DESKTOP_SOURCE}/${REFRACT_APP_ID}.metainfo.xml.in
  ${REFRACT_DESKTOP_BUILD}/${REFRACT_APP_ID}.metainfo.xml @ONLY)
install(FILES ${REFRACT_DESKTOP_BUILD}/${REFRACT_APP_ID}.metainfo.xml DESTINATION share/metainfo)

# Man pages from each program's --help and --version, remade whenever the program is.
find_program(HELP2MAN help2man)
if(HELP2MAN)
  set(refract_NAME "a tower-defence game")
  set(refract-editor_NAME "draw Refract levels and save them as level files")
  set(refract-level_NAME "check Refract level files or rewrite them in the writer's layout")
  set(pages)
  foreach(program ${REFRACT_PROGRAMS})
    set(page ${REFRACT_DESKTOP_BUILD}/${program}.6)
    add_custom_command(
      OUTPUT ${page}
      COMMAND ${HELP2MAN} --no-info --section=6 "--name=${${program}_NAME}" --output=${page} $<TARGET_FILE:${program}>
      DEPENDS ${program}
      COMMENT "Writing the man page of ${program}"
      VERBATIM)
    list(APPEND pages ${page})
  endforeach()
  add_custom_target(refract_man ALL DEPENDS ${pages})
  install(FILES ${pages} DESTINATION share/man/man6)
else()
  message(WARNING "help2man not found: no man pages (scripts/install-deps installs it)")
endif()
