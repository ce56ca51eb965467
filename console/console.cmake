# Libraries: terminfo for capability strings and libsixel for pictures in
# the terminal (the platform), libpng for the PNG encoder (the model, which
# loads it when it first makes a picture).
pkg_check_modules(TINFO REQUIRED IMPORTED_TARGET tinfo)
pkg_check_modules(SIXEL REQUIRED IMPORTED_TARGET libsixel)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET GLOBAL libpng)
target_link_libraries(platform PUBLIC PkgConfig::TINFO PkgConfig::SIXEL)
# libpng's header only: the encoder loads the library when it first makes a picture.
target_include_directories(console_model PRIVATE ${PNG_INCLUDE_DIRS})
target_link_libraries(console_model PUBLIC ${CMAKE_DL_LIBS})

# Glyphs of text over the drawing: Debian's VGA console fonts (package
# console-setup-linux) turned into C++ tables at build time; fonts/README
# says where they come from and under which terms.
find_package(ZLIB REQUIRED)
set(TRAVI_CONSOLE_FONTS /usr/share/consolefonts CACHE PATH "Folder of the VGA console fonts")
# The full VGA glyph set first; the Latin set fills in the few accented
# letters it lacks.
set(console_fonts)
foreach(set FullGreek Uni2)
  foreach(height 8 14 16)
    set(font ${TRAVI_CONSOLE_FONTS}/${set}-VGA${height}.psf.gz)
    if(NOT EXISTS ${font})
      message(FATAL_ERROR "${font} is missing: run scripts/install-deps (package console-setup-linux)")
    endif()
    list(APPEND console_fonts ${font})
  endforeach()
endforeach()
add_executable(font_embed ${CMAKE_CURRENT_SOURCE_DIR}/fonts/main.cpp ${CMAKE_CURRENT_SOURCE_DIR}/model/cp437.cpp)
target_include_directories(font_embed PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(font_embed PRIVATE ZLIB::ZLIB)
add_custom_command(
  OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/font_tables.cpp
  COMMAND font_embed ${CMAKE_CURRENT_BINARY_DIR}/font_tables.cpp ${console_fonts}
  DEPENDS font_embed ${console_fonts}
  COMMENT "Embedding the console fonts")
target_sources(console PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/font_tables.cpp)
