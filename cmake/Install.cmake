# Where `cmake --install` (and `make install`, `make deb`) puts the system, as
# Debian lays out a program: the program, its manual page, its documents, the
# sample nodelist the network service starts from, and the service's units.
include(GNUInstallDirs)

# The package's version is the one its changelog names last.
file(STRINGS ${CMAKE_SOURCE_DIR}/packaging/changelog zyt_changelog_top LIMIT_COUNT 1)
string(REGEX REPLACE "^zyt \\(([^)]+)\\).*" "\\1" ZYT_VERSION "${zyt_changelog_top}")

# The manual page and the changelog as Debian ships them: gzip at its best,
# without the time of the build (so the same sources give the same bytes).
set(zyt_compressed_documents)
foreach(document zyt.1 changelog)
  set(compressed ${CMAKE_BINARY_DIR}/packaging/${document}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" sh
            ${CMAKE_SOURCE_DIR}/packaging/${document} ${compressed}
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/${document}
    VERBATIM)
  list(APPEND zyt_compressed_documents ${compressed})
endforeach()
add_custom_target(zyt_documents ALL DEPENDS ${zyt_compressed_documents})

# Directories made on the way are rwxr-xr-x whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(TARGETS zyt RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripped install (--strip, and the package) drops the compiler's notes too.
install(CODE "set(zyt_strip \"${CMAKE_STRIP}\")")
install(CODE [[
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND "${zyt_strip}" --remove-section=.comment --remove-section=.note
                            "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/bin/zyt"
                    COMMAND_ERROR_IS_FATAL ANY)
  endif()
]])
install(FILES ${CMAKE_BINARY_DIR}/packaging/zyt.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md ZYT.004 packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ZYT.004 DESTINATION ${CMAKE_INSTALL_DATADIR}/zyt)

# The network service's units, whichever packaging/systemd/ holds. systemd
# reads them from lib/systemd/system/ under /usr and under /usr/local.
file(GLOB zyt_systemd_units CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/packaging/systemd/*.service ${CMAKE_SOURCE_DIR}/packaging/systemd/*.socket)
install(FILES ${zyt_systemd_units} DESTINATION lib/systemd/system)

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
