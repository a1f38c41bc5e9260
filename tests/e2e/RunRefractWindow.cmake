# Plays the whole-run script in the real windowed game under a virtual X display and checks
# that the game exits cleanly, having saved the screenshot the script asks for, and left the
# settings the volume changes wrote.
#   cmake -DREFRACT=<binary> -DXVFB_RUN=<xvfb-run> -DSCRIPT=<script> -DWORK_DIR=<folder> -P RunRefractWindow.cmake
foreach(var REFRACT XVFB_RUN SCRIPT WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/data")
execute_process(
  COMMAND "${XVFB_RUN}" -a -s "-screen 0 1280x720x24"
          "${REFRACT}" --size 1280x720 --seed 7 --language zh --script "${SCRIPT}" --data-dir "${WORK_DIR}/data"
  WORKING_DIRECTORY "${WORK_DIR}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE out
  ERROR_VARIABLE log)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the windowed game exited with ${status}:\n${out}\n${log}")
endif()

set(shot "${WORK_DIR}/gameover.png")
if(NOT EXISTS "${shot}")
  message(FATAL_ERROR "the game saved no screenshot at ${shot}:\n${log}")
endif()
file(READ "${shot}" magic LIMIT 8 HEX)
if(NOT magic STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "${shot} is not a PNG (starts with ${magic})")
endif()
file(SIZE "${shot}" size)
if(size LESS 10000)
  message(FATAL_ERROR "${shot} is suspiciously small (${size} bytes) for a 1280x720 frame")
endif()

# The script's last line is a screenshot: the run ends only once it is saved.
if(NOT EXISTS "${WORK_DIR}/ingame.png")
  message(FATAL_ERROR "the script's last screenshot ingame.png was not saved:\n${log}")
endif()

file(READ "${WORK_DIR}/data/Setting.txt" settings HEX)
set(wanted "020000000b536f756e64566f6c756d6503302e330b4d75736963566f6c756d6504302e3635")
if(NOT settings STREQUAL wanted)
  message(FATAL_ERROR "Setting.txt holds ${settings}, expected ${wanted}")
endif()
message(STATUS "screenshot: ${shot} (${size} bytes)")
