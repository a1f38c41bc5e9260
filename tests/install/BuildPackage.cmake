# Builds the .deb from this build tree into a temporary folder and checks what apt will see:
# the programs and data under /usr, and dependencies on the shared libraries they link.
#   cmake -DBUILD_DIR=<build tree> -DCPACK=<cpack> -P BuildPackage.cmake
foreach(var BUILD_DIR CPACK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()
set(root "$ENV{TMPDIR}")
if(root STREQUAL "")
  set(root /tmp)
endif()
string(RANDOM LENGTH 8 tag)
set(work "${root}/refract_package_${tag}")
file(REMOVE_RECURSE "${work}")

function(fail what)
  file(REMOVE_RECURSE "${work}")
  message(FATAL_ERROR "${what}")
endfunction()

# Uncompressed: the debug build's programs are large, and only the contents are checked here.
execute_process(COMMAND "${CPACK}" -G DEB -B "${work}" --config "${BUILD_DIR}/CPackConfig.cmake"
                        -D CPACK_DEBIAN_COMPRESSION_TYPE=none
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
file(GLOB debs "${work}/refract_*.deb")
list(LENGTH debs count)
if(NOT status EQUAL 0 OR NOT count EQUAL 1)
  fail("cpack made ${count} packages (status ${status}):\n${out}")
endif()

execute_process(COMMAND dpkg-deb -f ${debs} Package Depends OUTPUT_VARIABLE fields RESULT_VARIABLE status)
foreach(wanted "Package: refract" "libsdl2-2.0-0" "libsdl2-mixer-2.0-0" "libsdl2-image-2.0-0" "libsdl2-ttf-2.0-0"
               "libfontconfig1" "fonts-dejavu-core")
  string(FIND "${fields}" "${wanted}" found)
  if(NOT status EQUAL 0 OR found EQUAL -1)
    fail("the package's control fields lack ${wanted}:\n${fields}")
  endif()
endforeach()

execute_process(COMMAND dpkg-deb -c ${debs} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
foreach(wanted ./usr/bin/refract ./usr/bin/refract-editor ./usr/bin/refract-level
               ./usr/share/refract/Resources/Config/Map/Map_1.json ./usr/share/refract/Resources/Sound/music_game.wav
               ./usr/share/applications/net.refractgame.Refract.desktop ./usr/share/man/man6/refract.6)
  string(FIND "${listing}" "${wanted}\n" found)
  if(NOT status EQUAL 0 OR found EQUAL -1)
    fail("the package lacks ${wanted}")
  endif()
endforeach()
file(REMOVE_RECURSE "${work}")
