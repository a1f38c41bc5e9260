# The browser build's libraries: static archives that scripts/build-web-deps made from Debian's
# sources into one prefix, the first entry of CMAKE_PREFIX_PATH. They are linked by path, since
# emcc turns `-lSDL2_mixer` and the like into its own ports, which it would download. The target
# names are the desktop's, so the rest of the build reads the same.
list(GET CMAKE_PREFIX_PATH 0 REFRACT_WEB_PREFIX)
if(NOT EXISTS "${REFRACT_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No web libraries in '${REFRACT_WEB_PREFIX}': run scripts/build-web-deps first.")
endif()

function(refract_web_library target)
  set(libs)
  foreach(lib ${ARGN})
    list(APPEND libs "${REFRACT_WEB_PREFIX}/lib/lib${lib}.a")
  endforeach()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${libs}"
    INTERFACE_INCLUDE_DIRECTORIES "${REFRACT_WEB_PREFIX}/include/SDL2;${REFRACT_WEB_PREFIX}/include")
endfunction()
refract_web_library(PkgConfig::SDL2 SDL2)
refract_web_library(PkgConfig::SDL2_IMAGE SDL2_image)
refract_web_library(PkgConfig::SDL2_MIXER SDL2_mixer)
refract_web_library(PkgConfig::SDL2_TTF SDL2_ttf freetype)
refract_web_library(PkgConfig::RE2 re2)
# No fontconfig in a browser: labels use the faces bundled in the preloaded data.
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
set(REFRACT_FONT_FINDER bundled)

# Header-only libraries come from the host's packages; only their own folders are copied in, so
# no host system header reaches the cross compiler.
function(refract_web_headers target header)
  find_path(dir_${target} ${header} PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH REQUIRED)
  get_filename_component(top ${header} DIRECTORY)
  file(COPY "${dir_${target}}/${top}" DESTINATION "${CMAKE_BINARY_DIR}/host-headers")
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${CMAKE_BINARY_DIR}/host-headers")
endfunction()
refract_web_headers(nlohmann_json::nlohmann_json nlohmann/json.hpp)
refract_web_headers(CLI11::CLI11 CLI/CLI.hpp)

set(REFRACT_IMGUI_BACKENDS ${REFRACT_WEB_PREFIX}/share/imgui/backends)
set(REFRACT_IMGUI_INCLUDE_DIRS ${REFRACT_WEB_PREFIX}/include/imgui ${REFRACT_WEB_PREFIX}/share/imgui/backends)
set(REFRACT_IMGUI_LIBRARIES ${REFRACT_WEB_PREFIX}/lib/libimgui.a)

# Exceptions are off by default in emscripten; the game reports bad files through them.
add_compile_options(-fexceptions)
# This libc++ keeps coroutines under std::experimental (engine/core/Compat.h), which clang
# accepts with a deprecation warning at every coroutine.
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)
