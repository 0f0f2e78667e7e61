# End-to-end runs of the built program: in tmux (each with its own tmux server),
# and on a pseudo-terminal of their own for the raw bytes. Each scenario is a
# test of its own, so that ctest -j runs them side by side.
find_package(Python3 COMPONENTS Interpreter)
find_program(ZYT_TMUX tmux)
if(Python3_Interpreter_FOUND AND ZYT_TMUX)
  set(zyt_tmux_scenarios break tour earlier-screen refusal no-nodelist application disk-full
      hangup-questionnaire hangup-closing resize suspend typed-ahead-break typed-ahead-credits)
  foreach(scenario ${zyt_tmux_scenarios})
    add_test(NAME e2e.${scenario}
             COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/e2e/run_in_tmux.py
                     $<TARGET_FILE:zyt> ${scenario})
  endforeach()
  foreach(case cp437 truecolor sixteen-colours)
    add_test(NAME e2e.output.${case}
             COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/e2e/raw_output.py
                     $<TARGET_FILE:zyt> ${case})
  endforeach()
  # Real time: a whole application takes about 40 s; generous for a loaded machine.
  set(zyt_e2e_environment "ZYT_HUB_BOARD_PHONE=${hubBoardPhone};PYTHONDONTWRITEBYTECODE=1")
  list(TRANSFORM zyt_tmux_scenarios PREPEND e2e. OUTPUT_VARIABLE zyt_e2e_tests)
  set_tests_properties(${zyt_e2e_tests} e2e.output.cp437 e2e.output.truecolor
                       e2e.output.sixteen-colours
                       PROPERTIES TIMEOUT 300 ENVIRONMENT "${zyt_e2e_environment}")
  # Through doors: a whole application where no file can be made, two callers applying under
  # one name, a FIFO as the nodelist.
  foreach(case unwritable same-name fifo-nodelist)
    add_test(NAME e2e.doors.${case}
             COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/e2e/doors.py
                     $<TARGET_FILE:zyt> ${case})
    set_tests_properties(e2e.doors.${case} PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77
                         ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1")
  endforeach()
  # Callers over telnet, served by systemd-socket-activate as the socket unit serves them.
  find_program(ZYT_SOCKET_ACTIVATE systemd-socket-activate)
  find_program(ZYT_TELNET telnet)
  if(ZYT_SOCKET_ACTIVATE AND ZYT_TELNET)
    foreach(scenario tour window hangup charsets idle idle-closing)
      add_test(NAME e2e.telnet.${scenario}
               COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/e2e/telnet_run.py
                       $<TARGET_FILE:zyt> ${scenario})
      set_tests_properties(e2e.telnet.${scenario} PROPERTIES TIMEOUT 300
                           ENVIRONMENT "${zyt_e2e_environment}")
    endforeach()
  else()
    message(WARNING "systemd-socket-activate or telnet missing: "
                    "the telnet end-to-end tests are left out")
  endif()
  # PuTTY as a BBS caller sets it up (CP437, terminal type ANSI), under Xvfb.
  find_program(ZYT_PUTTY putty)
  find_program(ZYT_XVFB Xvfb)
  find_program(ZYT_XDOTOOL xdotool)
  find_program(ZYT_IMPORT import)
  if(ZYT_SOCKET_ACTIVATE AND ZYT_TELNET AND ZYT_PUTTY AND ZYT_XVFB AND ZYT_XDOTOOL AND ZYT_IMPORT)
    add_test(NAME e2e.putty
             COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/e2e/putty_run.py
                     $<TARGET_FILE:zyt> ${CMAKE_CURRENT_BINARY_DIR}/putty-menu.png)
    set_tests_properties(e2e.putty PROPERTIES TIMEOUT 300 ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1")
  else()
    message(WARNING "putty, Xvfb, xdotool or ImageMagick missing: "
                    "the PuTTY end-to-end test is left out")
  endif()
  # A caller over SSH, with OpenSSH's server set up as the README says.
  find_program(ZYT_SSHD sshd PATHS /usr/sbin)
  find_program(ZYT_SSH ssh)
  if(ZYT_SSHD AND ZYT_SSH)
    add_test(NAME e2e.ssh
             COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/e2e/ssh_run.py
                     $<TARGET_FILE:zyt>)
    set_tests_properties(e2e.ssh PROPERTIES TIMEOUT 300 ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1")
  else()
    message(WARNING "sshd or ssh missing: the SSH end-to-end test is left out")
  endif()
  # The systemd units the package installs.
  find_program(ZYT_SYSTEMD_ANALYZE systemd-analyze)
  if(ZYT_SYSTEMD_ANALYZE)
    add_test(NAME systemd.VerifyUnits
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/systemd/verify-units $<TARGET_FILE:zyt>)
  endif()
else()
  message(WARNING "python3 or tmux missing: the end-to-end tests are left out")
endif()
