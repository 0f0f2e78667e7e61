# `make deb`: a Debian binary package of what the install rules put under
# /usr, made with CPack. Its run-time dependencies come from the binary
# (dpkg-shlibdeps); its maintainer scripts make the network service's system
# user and state directory and enable the service's socket.
set(ZYT_PACKAGE_MAINTAINER "ZYT developers <zyt@example.org>"
    CACHE STRING "The package's Maintainer field")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zyt)
set(CPACK_PACKAGE_VERSION ${ZYT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "information package and node application of an echomail network")
set(CPACK_PACKAGE_DESCRIPTION [[
A full-screen, colour, 80x25 text-mode program for the operator of a
bulletin board who thinks of joining the ZYT echomail network (Zephyr
Yonder Talkline Net): an animated welcome, the network's rules, the echo
areas it carries, its nodelist, and an application to become a node,
written to a file to upload to the network's hub board.

It runs in a terminal, as a BBS door on a caller's connection, and as a
network service for telnet callers through systemd socket activation.]])
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZYT_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS adduser)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The units the package enables and starts: the sockets and any service that
# is not a template (a template's instances are the socket's connections).
set(zyt_started_units)
foreach(unit ${zyt_systemd_units})
  get_filename_component(name ${unit} NAME)
  if(name MATCHES "\\.socket$" OR NOT name MATCHES "@")
    list(APPEND zyt_started_units ${name})
  endif()
endforeach()
list(JOIN zyt_started_units " " zyt_started_units)
set(zyt_maintainer_scripts)
foreach(script postinst prerm postrm)
  configure_file(${CMAKE_SOURCE_DIR}/packaging/${script}.in
                 ${CMAKE_BINARY_DIR}/packaging/${script} @ONLY)
  list(APPEND zyt_maintainer_scripts ${CMAKE_BINARY_DIR}/packaging/${script})
endforeach()
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${zyt_maintainer_scripts})

# Lintian's overrides belong to the package alone, not to `make install`.
file(WRITE ${CMAKE_BINARY_DIR}/packaging/package-only.cmake
     "file(INSTALL \"${CMAKE_SOURCE_DIR}/packaging/lintian-overrides\"
           DESTINATION \"\${CMAKE_INSTALL_PREFIX}/share/lintian/overrides\"
           RENAME zyt)\n")
set(CPACK_INSTALL_SCRIPTS ${CMAKE_BINARY_DIR}/packaging/package-only.cmake)

include(CPack)
