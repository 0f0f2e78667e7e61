# The page in a real browser: Debian's Chromium, headless, driven by
# playwright-core (web/node_modules, from the lockfile: make test runs npm ci)
# through web/serve, which needs websockify and systemd-socket-activate.
find_package(Python3 COMPONENTS Interpreter)
find_program(ZYT_NODE node)
find_program(ZYT_WEBSOCKIFY websockify)
find_program(ZYT_SOCKET_ACTIVATE systemd-socket-activate)
if(DEFINED ENV{ZYT_CHROMIUM})
  set(ZYT_CHROMIUM "$ENV{ZYT_CHROMIUM}")
else()
  find_program(ZYT_CHROMIUM NAMES chromium chromium-browser)
endif()
if(ZYT_NODE AND ZYT_WEBSOCKIFY AND ZYT_SOCKET_ACTIVATE AND ZYT_CHROMIUM
   AND Python3_Interpreter_FOUND)
  add_test(NAME web.browser
           COMMAND ${ZYT_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/web/browser_test.js $<TARGET_FILE:zyt>
                   ${CMAKE_CURRENT_BINARY_DIR}/web-page.png)
  set_tests_properties(web.browser
                       PROPERTIES TIMEOUT 240 ENVIRONMENT "ZYT_CHROMIUM=${ZYT_CHROMIUM}")
else()
  message(WARNING "node, websockify, systemd-socket-activate or chromium missing: "
                  "the browser test is left out")
endif()
