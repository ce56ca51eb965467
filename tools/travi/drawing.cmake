# The drawings and the calculation sheet of the engine's results, drawn
# with cairo and pango. The batch solvers and the tests link them as a
# library; travi loads them as a module, only when it draws, so that its
# start does not load cairo, pango and what lies under them.
pkg_check_modules(CAIRO_PANGO REQUIRED IMPORTED_TARGET pangocairo cairo-svg cairo-pdf cairo-png)

file(GLOB travi_drawing_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/drawing*.cpp
     ${CMAKE_CURRENT_LIST_DIR}/sheet*.cpp)
list(FILTER travi_drawing_sources EXCLUDE REGEX "(_test|/drawing_module[^/]*)\\.cpp$")
# Compiled once, position-independent for the module; their names stay
# inside it.
add_library(travi_drawing_objects OBJECT ${travi_drawing_sources})
target_include_directories(travi_drawing_objects PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(travi_drawing_objects PUBLIC PkgConfig::CAIRO_PANGO)
set(travi_module_code POSITION_INDEPENDENT_CODE ON CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
set_target_properties(travi_drawing_objects PROPERTIES ${travi_module_code})
add_library(travi_drawing STATIC $<TARGET_OBJECTS:travi_drawing_objects>)
target_include_directories(travi_drawing PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(travi_drawing PUBLIC engine PkgConfig::CAIRO_PANGO)

# The module's own copy of the engine, position-independent; the engine
# that travi links stays as it is.
get_target_property(engine_sources engine SOURCES)
add_library(engine_for_module STATIC ${engine_sources})
target_include_directories(engine_for_module PUBLIC ${PROJECT_SOURCE_DIR})
set_target_properties(engine_for_module PROPERTIES ${travi_module_code})
travi_hot_code(engine_for_module)

# The stamp of the module's entry table, made from the headers whose
# types cross it, for the module and for travi's loader alike.
file(GLOB drawing_module_interface CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/engine/*.h)
set(drawing_module_generated ${CMAKE_CURRENT_BINARY_DIR}/generated)
set(drawing_module_stamp ${drawing_module_generated}/tools/travi/drawing_module_stamp.h)
add_custom_command(
  OUTPUT ${drawing_module_stamp}
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DVERSION=${PROJECT_VERSION}
          -DOUTPUT=${drawing_module_stamp} -P ${CMAKE_CURRENT_LIST_DIR}/drawing_module_stamp.cmake
  DEPENDS ${drawing_module_interface} ${CMAKE_CURRENT_LIST_DIR}/drawing_module.h
          ${CMAKE_CURRENT_LIST_DIR}/drawing_module_stamp.cmake
  COMMENT "Stamping the drawing module's entry table"
  VERBATIM)

# Installed in the installation's own library folder, at the same place
# relative to the programs as in the build tree (build/lib/travi beside
# build/bin), where travi finds it from its own location.
set(drawing_module_file drawing.so)
file(RELATIVE_PATH drawing_module_from_bin ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_FULL_LIBDIR}/travi/${drawing_module_file})
get_filename_component(drawing_module_build_file ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${drawing_module_from_bin}
                       ABSOLUTE)
get_filename_component(drawing_module_build_dir ${drawing_module_build_file} DIRECTORY)

add_library(travi_drawing_module MODULE ${CMAKE_CURRENT_LIST_DIR}/drawing_module.cpp ${drawing_module_stamp}
                                        $<TARGET_OBJECTS:travi_drawing_objects>)
target_include_directories(travi_drawing_module PRIVATE ${drawing_module_generated})
target_link_libraries(travi_drawing_module PRIVATE engine_for_module PkgConfig::CAIRO_PANGO)
set_target_properties(travi_drawing_module PROPERTIES ${travi_module_code} PREFIX "" OUTPUT_NAME drawing
                      LIBRARY_OUTPUT_DIRECTORY ${drawing_module_build_dir})
# Every name the module uses is found when it is linked, not when it is loaded.
target_link_options(travi_drawing_module PRIVATE -Wl,--no-undefined)
install(TARGETS travi_drawing_module LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/travi)
add_dependencies(programs travi_drawing_module)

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
