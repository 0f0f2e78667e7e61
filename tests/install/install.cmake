# The system as installed, and its manual page.
find_package(Python3 COMPONENTS Interpreter)
find_program(ZYT_TMUX tmux)
if(Python3_Interpreter_FOUND AND ZYT_TMUX)
  # Installs into a temporary DESTDIR and runs the installed program.
  add_test(NAME install.installed-program
           COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/install/installed.py
                   --install ${CMAKE_BINARY_DIR} ${CMAKE_COMMAND})
  set_tests_properties(install.installed-program
                       PROPERTIES TIMEOUT 300 ENVIRONMENT PYTHONDONTWRITEBYTECODE=1)
endif()
if(Python3_Interpreter_FOUND)
  add_test(NAME man-page.complete
           COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/install/man_page.py)
endif()

# Any message at all from the formatters is a fault in the page.
set(zyt_man_page ${CMAKE_SOURCE_DIR}/packaging/zyt.1)
add_test(NAME man-page.groff COMMAND groff -man -ww -z ${zyt_man_page})
add_test(NAME man-page.mandoc COMMAND mandoc -Tlint ${zyt_man_page})
# As lintian formats it (the page itself goes to /dev/null; warnings stay).
add_test(NAME man-page.man
         COMMAND sh -c
           "LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \"$1\" >/dev/null"
           sh ${zyt_man_page})
set_tests_properties(man-page.groff man-page.mandoc man-page.man
                     PROPERTIES FAIL_REGULAR_EXPRESSION ".")
