# End-to-end runs of the built program in tmux (each with its own tmux server).
find_package(Python3 COMPONENTS Interpreter)
find_program(ZYT_TMUX tmux)
if(Python3_Interpreter_FOUND AND ZYT_TMUX)
  foreach(scenario break exit suspend)
    add_test(NAME e2e.${scenario}
             COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/e2e/run_in_tmux.py $<TARGET_FILE:zyt> ${scenario})
    set_tests_properties(e2e.${scenario} PROPERTIES TIMEOUT 120)
  endforeach()
else()
  message(WARNING "python3 or tmux missing: the end-to-end tests are left out")
endif()
