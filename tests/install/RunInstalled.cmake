# Installs the build into a temporary prefix, moves the prefix elsewhere (so nothing compiled
# into the programs can point at it) and runs the installed programs from a folder of their own,
# outside the source and build trees. They must find their levels, sprites and sounds in the
# installed share/refract and nowhere else.
#   cmake -DBUILD_DIR=<build tree> -P RunInstalled.cmake
# The work happens in $TMPDIR (else /tmp), outside both trees.
if(NOT DEFINED BUILD_DIR)
  message(FATAL_ERROR "BUILD_DIR is not set")
endif()
set(WORK_ROOT "$ENV{TMPDIR}")
if(WORK_ROOT STREQUAL "")
  set(WORK_ROOT /tmp)
endif()

string(RANDOM LENGTH 8 tag)
set(work "${WORK_ROOT}/refract_install_${tag}")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}/elsewhere" "${work}/user")

execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${work}/staged"
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE log)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${status}):\n${log}")
endif()
file(RENAME "${work}/staged" "${work}/prefix")
set(prefix "${work}/prefix")
set(data "${prefix}/share/refract")

function(fail what)
  file(REMOVE_RECURSE "${work}")
  message(FATAL_ERROR "${what}")
endfunction()

foreach(file
    bin/refract bin/refract-editor bin/refract-level
    share/refract/Resources/Config/BuildingData.json share/refract/Resources/Config/Map/Map_1.json
    share/refract/Resources/Sound/sound_click.wav share/refract/Resources/Sound/music_game.wav
    share/refract/Resources/Sound/sound_refuse.wav share/refract/Resources/Sound/sound_build.wav share/refract/Resources/Sound/sound_demolish.wav
    share/applications/net.refractgame.Refract.desktop
    share/icons/hicolor/scalable/apps/net.refractgame.Refract.svg
    share/icons/hicolor/256x256/apps/net.refractgame.Refract.png
    share/metainfo/net.refractgame.Refract.metainfo.xml
    share/man/man6/refract.6 share/man/man6/refract-editor.6 share/man/man6/refract-level.6)
  if(NOT EXISTS "${prefix}/${file}")
    fail("the install lacks ${file}")
  endif()
endforeach()

# Runs an installed program from the other folder with a clean environment for data lookups.
function(run_installed out_status out_stdout out_stderr program)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -E env --unset=REFRACT_APP_DIR --unset=REFRACT_NO_BUILD_TREE
            "REFRACT_DATA_DIR=${work}/user" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
            "${prefix}/bin/${program}" ${ARGN}
    WORKING_DIRECTORY "${work}/elsewhere"
    RESULT_VARIABLE status OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  set(${out_status} "${status}" PARENT_SCOPE)
  set(${out_stdout} "${stdout}" PARENT_SCOPE)
  set(${out_stderr} "${stderr}" PARENT_SCOPE)
endfunction()

# A level with its music: the data folder is the installed one and nothing is missing.
run_installed(status report log refract --headless --verbose --level Config/Map/Map_1 --seconds 2)
if(NOT status EQUAL 0)
  fail("the installed refract --headless exited with ${status}:\n${log}")
endif()
string(JSON level ERROR_VARIABLE problem GET "${report}" level)
if(problem OR NOT level STREQUAL "Config/Map/Map_1")
  fail("unexpected report:\n${report}\n${log}")
endif()
string(FIND "${log}" "[info] Application data folder: ${data}" found)
if(found EQUAL -1)
  fail("the installed refract did not take its data from ${data}:\n${log}")
endif()
string(FIND "${log}" "[warning]" found)
if(NOT found EQUAL -1)
  fail("the installed refract warned:\n${log}")
endif()

# What the installed copy lacks is missing, even though the source tree still has it.
file(REMOVE "${data}/Resources/Config/Map/Map_2.json" "${data}/Resources/Sound/music_game.wav")
run_installed(status report log refract --headless --level Config/Map/Map_2 --seconds 1)
if(status EQUAL 0)
  fail("a level removed from the install was still found:\n${report}")
endif()
run_installed(status report log refract --headless --level Config/Map/Map_1 --seconds 1)
string(FIND "${log}" "[warning] Sound 'Sound/music_game' not found (looked in ${data}/Resources)." found)
if(NOT status EQUAL 0 OR found EQUAL -1)
  fail("a sound removed from the install was not reported (status ${status}):\n${log}")
endif()

run_installed(status report log refract --screenshot shot.png --frames 5)
if(NOT status EQUAL 0 OR NOT EXISTS "${work}/elsewhere/shot.png")
  fail("the installed refract --screenshot failed (${status}):\n${log}")
endif()

run_installed(status report log refract-level check "${data}/Resources/Config/Map/Map_1.json")
if(NOT status EQUAL 0)
  fail("the installed refract-level could not check a shipped level (${status}):\n${report}${log}")
endif()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${prefix}/share/applications/net.refractgame.Refract.desktop"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0 OR NOT out STREQUAL "")
    fail("desktop-file-validate:\n${out}")
  endif()
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net "${prefix}/share/metainfo/net.refractgame.Refract.metainfo.xml"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT status EQUAL 0)
    fail("appstreamcli validate:\n${out}")
  endif()
endif()

file(REMOVE_RECURSE "${work}")
