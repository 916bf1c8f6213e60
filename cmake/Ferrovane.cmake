# Helpers shared by the folders of src/ and tests/.

# ferrovane_library(<name> SOURCES ... [LIBS ...]): one static library per folder of src/.
# Every library declared here is linked into the ferrovane executable.
function(ferrovane_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  ferrovane_precompile(${name} ${ARG_LIBS})
  set_property(GLOBAL APPEND PROPERTY FERROVANE_LIBRARIES ${name})
endfunction()

# ferrovane_test(<name> SOURCES ... LIBS ... [WIDGETS] [LABELS ...] [LOCKS <resource> <filter> ...]):
# one GoogleTest binary, each test a CTest case.
# WIDGETS gives the binary a QApplication; otherwise a QGuiApplication, so GUI-free libraries
# are proven to work without Qt Widgets.
# Every case is labelled with its folder under tests/ (engine, crawl, windows, ...) and LABELS
# ("server" where the local test server runs). LOCKS names, by a GoogleTest filter, the cases that
# start a shared program (nginx, xvfb): they carry its name as a label and as a resource lock, so
# that `ctest -j` runs them one at a time.
function(ferrovane_test name)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LIBS;LABELS;LOCKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_WIDGETS)
    target_link_libraries(${name} PRIVATE ferrovane_test_main_widgets)
    ferrovane_precompile_test(${name} WIDGETS)
  else()
    target_link_libraries(${name} PRIVATE ferrovane_test_main)
    ferrovane_precompile_test(${name})
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)

  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REGEX REPLACE "/.*" "" folder "${folder}")
  # tests_<folder> builds a folder's test binaries alone (`make asan-test FOLDERS=...`).
  if(NOT TARGET tests_${folder})
    add_custom_target(tests_${folder})
  endif()
  add_dependencies(tests_${folder} ${name})
  set(environment QT_QPA_PLATFORM=offscreen TZ=UTC LC_ALL=C.UTF-8)
  if(FERROVANE_TSAN)
    list(APPEND environment "TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/tsan-qt.supp")
  endif()
  # GoogleTest's discovery flattens list-valued properties, so the lists are set by a script
  # that CTest reads after the discovered cases.
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake)
  set(labels ${folder} ${ARG_LABELS})
  set(content)
  set(locked)
  set(locks ${ARG_LOCKS})
  while(locks)
    list(POP_FRONT locks resource filter)
    list(APPEND locked ${filter})
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_LIST ${name}_${resource}
      TEST_FILTER ${filter} PROPERTIES TIMEOUT 300)
    string(APPEND content "if(${name}_${resource})\n  set_tests_properties(\${${name}_${resource}} PROPERTIES"
           " RESOURCE_LOCK ${resource} ENVIRONMENT [==[${environment}]==] LABELS [==[${labels};${resource}]==])\nendif()\n")
  endwhile()
  set(filter)
  if(locked)
    list(JOIN locked ":" locked)
    set(filter TEST_FILTER "-${locked}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 TEST_LIST ${name}_cases ${filter}
    PROPERTIES TIMEOUT 300)
  string(APPEND content "if(${name}_cases)\n  set_tests_properties(\${${name}_cases} PROPERTIES"
         " ENVIRONMENT [==[${environment}]==] LABELS [==[${labels}]==])\nendif()\n")
  file(WRITE ${script} "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
