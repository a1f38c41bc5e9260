# The whole-run script played by the shipped `refract` binary, headless, as a plain CTest test
# next to the in-process ones of test_e2e. Included from tests/CMakeLists.txt.
if(TARGET refract)
  add_test(NAME e2e_refract_headless_whole_run
    COMMAND ${CMAKE_COMMAND}
      -DREFRACT=$<TARGET_FILE:refract>
      -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/../data/e2e/whole_run.txt
      -DDATA_DIR=${CMAKE_CURRENT_BINARY_DIR}/e2e_refract_headless_data
      -P ${CMAKE_CURRENT_LIST_DIR}/RunRefractHeadless.cmake
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(e2e_refract_headless_whole_run PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy"
    TIMEOUT 300)
endif()

# The safe area given on the command line moves the menu's buttons where a touch finds them.
if(TARGET refract)
  add_test(NAME e2e_refract_safe_area
    COMMAND ${CMAKE_COMMAND}
      -DREFRACT=$<TARGET_FILE:refract>
      -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/../data/e2e/safe_area_tap.txt
      -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/e2e_refract_safe_area
      -P ${CMAKE_CURRENT_LIST_DIR}/RunRefractSafeArea.cmake
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(e2e_refract_safe_area PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" TIMEOUT 120)
endif()

# The same script in the real window, under Xvfb. The screenshot stays in the build tree
# (tests/e2e_refract_window/gameover.png) for a look.
find_program(XVFB_RUN xvfb-run)
if(TARGET refract AND XVFB_RUN)
  add_test(NAME e2e_refract_window_whole_run
    COMMAND ${CMAKE_COMMAND}
      -DREFRACT=$<TARGET_FILE:refract>
      -DXVFB_RUN=${XVFB_RUN}
      -DSCRIPT=${CMAKE_CURRENT_LIST_DIR}/../data/e2e/whole_run.txt
      -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/e2e_refract_window
      -P ${CMAKE_CURRENT_LIST_DIR}/RunRefractWindow.cmake)
  # The X11, GL and D-Bus client libraries keep a few allocations for the life of the process,
  # which the leak checker of a sanitizer build reports as leaks of theirs; the leak check of
  # our own code is the other tests' (the headless whole run included). Memory errors are still
  # caught here.
  set_tests_properties(e2e_refract_window_whole_run PROPERTIES
    ENVIRONMENT "SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0"
    TIMEOUT 300
    # One X server at a time keeps xvfb-run's display search simple.
    RUN_SERIAL TRUE)
endif()

# Determinism as a stored check: each shipped level's journal (tests/data/journals, remade by
# scripts/update-journals) replayed with every state hash verified, at the three speeds and at
# frame rates from 30 to 144. A change that alters the simulation fails here until the journals
# are remade on purpose.
if(TARGET refract)
  file(GLOB STORED_JOURNALS CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/../data/journals/*.journal)
  foreach(journal ${STORED_JOURNALS})
    get_filename_component(level ${journal} NAME_WE)
    foreach(run "speed1;1;60" "speed2;2;60" "speed3;3;60" "fps30;1;30" "fps144;1;144")
      list(GET run 0 tag)
      list(GET run 1 speed)
      list(GET run 2 fps)
      add_test(NAME journal_verify_${level}_${tag}
        COMMAND refract --headless --replay ${journal} --verify --speed ${speed} --frame-rate ${fps}
          --data-dir ${CMAKE_CURRENT_BINARY_DIR}/journal_verify_data)
      set_tests_properties(journal_verify_${level}_${tag} PROPERTIES
        ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" TIMEOUT 300)
    endforeach()
  endforeach()
endif()

# A window run killed between actions and continued from the main menu (SDL's dummy video
# driver: no display needed).
find_program(BASH bash)
if(TARGET refract AND BASH)
  add_test(NAME e2e_refract_resume_after_kill
    COMMAND ${BASH} ${CMAKE_CURRENT_LIST_DIR}/ResumeAfterKill.sh $<TARGET_FILE:refract>
      ${CMAKE_CURRENT_BINARY_DIR}/e2e_refract_resume_after_kill)
  set_tests_properties(e2e_refract_resume_after_kill PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;ASAN_OPTIONS=detect_leaks=0" TIMEOUT 300)
  add_test(NAME e2e_refract_replay_in_window
    COMMAND ${BASH} ${CMAKE_CURRENT_LIST_DIR}/ReplayInWindow.sh $<TARGET_FILE:refract>
      ${CMAKE_CURRENT_LIST_DIR}/../data/journals/Map_2.journal ${CMAKE_CURRENT_BINARY_DIR}/e2e_refract_replay_in_window)
  set_tests_properties(e2e_refract_replay_in_window PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy" TIMEOUT 300)
endif()
