# Helpers shared by the folders of src/ and tests/.

# ferrovane_library(<name> SOURCES ... [LIBS ...]): one static library per folder of src/.
# Every library declared here is linked into the ferrovane executable.
function(ferrovane_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  # Some libraries define members of one class together (the crawl window, the connection), so
  # they depend on each other; the linker is given such a cycle several times over.
  set_property(TARGET ${name} PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
  set_property(GLOBAL APPEND PROPERTY FERROVANE_LIBRARIES ${name})
endfunction()

# ferrovane_test(<name> SOURCES ... LIBS ... [WIDGETS]): one GoogleTest binary, each test a CTest case.
# WIDGETS gives the binary a QApplication; otherwise a QGuiApplication, so GUI-free libraries
# are proven to work without Qt Widgets.
function(ferrovane_test name)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_WIDGETS)
    target_link_libraries(${name} PRIVATE ferrovane_test_main_widgets)
  else()
    target_link_libraries(${name} PRIVATE ferrovane_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=UTC;LC_ALL=C.UTF-8"
               LABELS "${ARG_LABELS}" TIMEOUT 300)
endfunction()
