# Libraries of the console: terminfo for capability strings, libsixel for
# pictures in the terminal, libpng for frame snapshots.
pkg_check_modules(TINFO REQUIRED IMPORTED_TARGET tinfo)
pkg_check_modules(SIXEL REQUIRED IMPORTED_TARGET libsixel)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
target_link_libraries(console PUBLIC PkgConfig::TINFO PkgConfig::SIXEL PkgConfig::PNG)
