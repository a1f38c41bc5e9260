# The UI keeps clear of the screen edges `--safe-area` names: a touch at the point where the
# Start button stands only when the bottom of the screen is kept clear opens the level list
# with that option, and misses the button without it.
#   cmake -DREFRACT=<binary> -DSCRIPT=<script> -DWORK_DIR=<folder> -P RunRefractSafeArea.cmake
foreach(var REFRACT SCRIPT WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/data")
function(play result_var)
  execute_process(
    COMMAND "${REFRACT}" --screenshot "${WORK_DIR}/shot.png" --frames 120 --size 412x915 --seed 7
            --script "${SCRIPT}" --data-dir "${WORK_DIR}/data" ${ARGN}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE log)
  set(${result_var} "${status}" PARENT_SCOPE)
  set(log "${out}\n${log}" PARENT_SCOPE)
endfunction()

play(kept_clear --safe-area 0,0,0,500)
if(NOT kept_clear EQUAL 0)
  message(FATAL_ERROR "with the bottom kept clear the touch missed Start (exit ${kept_clear}):\n${log}")
endif()
play(full_screen)
if(NOT full_screen EQUAL 1)
  message(FATAL_ERROR "on the full screen the touch should miss Start (exit ${full_screen}):\n${log}")
endif()
play(bad --safe-area 0,0,500)
if(NOT bad EQUAL 2)
  message(FATAL_ERROR "a safe area of three numbers should be refused (exit ${bad}):\n${log}")
endif()
