if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()

find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
# Script patterns: linear-time matching without recursion (engine/core/Pattern).
pkg_check_modules(RE2 REQUIRED IMPORTED_TARGET re2)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(CLI11 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(Threads REQUIRED)

# Dear ImGui for the tool and debug panels: the distribution's static library and headers, and
# its SDL and SDL-renderer backends, which it ships as sources only. The distribution builds
# ImGui against its shared stb (font rasteriser, rect packer).
set(REFRACT_IMGUI_BACKENDS /usr/share/doc/libimgui-dev/examples/backends)
set(REFRACT_IMGUI_INCLUDE_DIRS /usr/include/imgui /usr/include/imgui/backends)
find_library(REFRACT_IMGUI_LIBRARY NAMES libimgui.a imgui REQUIRED)
find_library(REFRACT_STB_LIBRARY NAMES stb REQUIRED)
set(REFRACT_IMGUI_LIBRARIES ${REFRACT_IMGUI_LIBRARY} ${REFRACT_STB_LIBRARY})
# Labels find their faces through fontconfig.
set(REFRACT_FONT_FINDER fontconfig)
