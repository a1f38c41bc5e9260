# Runs `refract --headless` on the whole-run script with a settings folder of its own and checks
# the exit status, the report and the settings file the volume changes left.
#   cmake -DREFRACT=<binary> -DSCRIPT=<script> -DDATA_DIR=<folder> -P RunRefractHeadless.cmake
foreach(var REFRACT SCRIPT DATA_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${DATA_DIR}")
file(MAKE_DIRECTORY "${DATA_DIR}")
execute_process(
  COMMAND "${REFRACT}" --headless --seconds 0 --seed 7 --language zh --script "${SCRIPT}" --data-dir "${DATA_DIR}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE report
  ERROR_VARIABLE log)
message(STATUS "report: ${report}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "refract exited with ${status}:\n${log}")
endif()

function(expect_field key wanted)
  string(JSON value ERROR_VARIABLE problem GET "${report}" ${key})
  if(problem)
    message(FATAL_ERROR "the report has no ${key} (${problem}):\n${report}\n${log}")
  endif()
  if(NOT value STREQUAL wanted)
    message(FATAL_ERROR "report ${key} is '${value}', expected '${wanted}':\n${report}\n${log}")
  endif()
endfunction()
expect_field(expectFailures 0)
expect_field(actionsRefused 0)
expect_field(actionsApplied 25)
expect_field(level "Config/Map/Map_1")
expect_field(mana 525)

# Count 2, then "SoundVolume" "0.3" "MusicVolume" "0.65", each with its length byte in front.
file(READ "${DATA_DIR}/Setting.txt" settings HEX)
set(wanted "020000000b536f756e64566f6c756d6503302e330b4d75736963566f6c756d6504302e3635")
if(NOT settings STREQUAL wanted)
  message(FATAL_ERROR "Setting.txt holds ${settings}, expected ${wanted}")
endif()
file(REMOVE_RECURSE "${DATA_DIR}")
