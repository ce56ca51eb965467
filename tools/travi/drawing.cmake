# The drawings and the calculation sheet of the engine's results, drawn
# with cairo and pango: a library the travi command links.
pkg_check_modules(CAIRO_PANGO REQUIRED IMPORTED_TARGET pangocairo cairo-svg cairo-pdf cairo-png)

file(GLOB travi_drawing_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/drawing*.cpp
     ${CMAKE_CURRENT_LIST_DIR}/sheet*.cpp)
list(FILTER travi_drawing_sources EXCLUDE REGEX "_test\\.cpp$")
add_library(travi_drawing STATIC ${travi_drawing_sources})
target_include_directories(travi_drawing PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(travi_drawing PUBLIC engine PkgConfig::CAIRO_PANGO)

file(GLOB travi_drawing_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/drawing*_test.cpp
     ${CMAKE_CURRENT_LIST_DIR}/sheet*_test.cpp)
add_executable(travi_drawing_tests ${travi_drawing_tests})
target_link_libraries(travi_drawing_tests PRIVATE travi_drawing GTest::gtest GTest::gtest_main)
target_compile_definitions(travi_drawing_tests PRIVATE TRAVI_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                           TRAVI_BINARY_DIR="${CMAKE_BINARY_DIR}")
# The example sheets are made by the travi command.
add_dependencies(travi_drawing_tests travi)
# Fontconfig, under pango, keeps what it allocates for the life of the process.
gtest_discover_tests(travi_drawing_tests DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit
                     ENVIRONMENT "LSAN_OPTIONS=suppressions=${CMAKE_CURRENT_LIST_DIR}/../escp_render_lsan.supp")
