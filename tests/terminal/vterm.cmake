# The renderer's tests feed its bytes to a terminal emulator, libvterm.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VTERM REQUIRED IMPORTED_TARGET vterm)
target_link_libraries(zyt_tests PRIVATE PkgConfig::VTERM)
