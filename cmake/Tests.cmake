# One CTest entry per test executable. Windows test executables run through the
# Wine wrapper (CMAKE_CROSSCOMPILING_EMULATOR); GUI tests need the display that
# ./test provides.
#
# SHARDS n splits a long program into n entries, each running every n-th of its
# test cases (GoogleTest's sharding), so that the parts run side by side; most
# of these programs' time is spent waiting for the device's time-outs. The
# entries are NAME.1 to NAME.n.
#
# GUI tests (label gui) each take one GUI slot: a display, Wine prefix and
# folder of their own that ./test prepares (see cmake/wine-run), so that
# several run side by side without seeing each other's windows or files.
#
# WINDOW_MANAGER: the program's test suites named ...UnderAWindowManager run
# in an entry of their own, NAME.wm, on a window-manager slot (a display
# with a window manager, and a Wine prefix that hands windows to it, as
# ./run's does; see ./test); the other entries leave them out.
function(project_test name)
  cmake_parse_arguments(T "WINDOW_MANAGER" "TIMEOUT;SHARDS" "SOURCES;LIBS;LABELS" ${ARGN})
  # Every program keeps the name of the case that runs in a file the Wine
  # wrapper names (see tests/support/listener/CurrentCase.cpp).
  # Built once, linked into each.
  if(NOT TARGET test_current_case)
    add_library(test_current_case OBJECT ${PROJECT_ROOT}/tests/support/listener/CurrentCase.cpp)
    if(TARGET GTest::gtest)
      target_link_libraries(test_current_case PRIVATE GTest::gtest)
    else()
      target_link_libraries(test_current_case PRIVATE gtest)
    endif()
    target_compile_options(test_current_case PRIVATE ${TEST_COMPILE_OPTIONS})
  endif()
  add_executable(${name} ${T_SOURCES} $<TARGET_OBJECTS:test_current_case>)
  unity_build(${name})
  if(TARGET GTest::gtest)
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} gtest gmock)
  endif()
  target_compile_options(${name} PRIVATE ${TEST_COMPILE_OPTIONS})
  # A library's source that a test program builds itself (host tree) keeps the
  # libraries' options.
  if(LIBRARY_SOURCE_OPTIONS)
    foreach(src IN LISTS T_SOURCES)
      cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE path)
      cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${PROJECT_ROOT})
      if(NOT path MATCHES "(^|/)tests/")
        set_property(SOURCE ${src} APPEND PROPERTY COMPILE_OPTIONS ${LIBRARY_SOURCE_OPTIONS})
      endif()
    endforeach()
  endif()
  # The tests' precompiled headers (Windows tree): the grid's set for the
  # programs that link the grid, else the common one.
  if(TARGET test_pch)
    target_include_directories(${name} PRIVATE ${PROJECT_ROOT})
    if(grid IN_LIST T_LIBS AND TARGET test_pch_grid)
      target_precompile_headers(${name} REUSE_FROM test_pch_grid)
    else()
      target_precompile_headers(${name} REUSE_FROM test_pch)
    endif()
  endif()
  if(T_SHARDS AND T_SHARDS GREATER 1)
    set(entries)
    math(EXPR last "${T_SHARDS} - 1")
    foreach(index RANGE ${last})
      math(EXPR number "${index} + 1")
      add_test(NAME ${name}.${number} COMMAND ${name} --gtest_brief=1)
      set_tests_properties(${name}.${number} PROPERTIES
        ENVIRONMENT "GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${index}")
      list(APPEND entries ${name}.${number})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    set(entries ${name})
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 900)
  endif()
  set_tests_properties(${entries} PROPERTIES TIMEOUT ${T_TIMEOUT})
  # The Wine wrapper ends the program a little before ctest would, so that it
  # can still show the program's output and name the case that hung.
  math(EXPR limit "${T_TIMEOUT} - 30")
  set_property(TEST ${entries} APPEND PROPERTY ENVIRONMENT "WINE_RUN_LIMIT=${limit}")
  if(T_LABELS)
    set_tests_properties(${entries} PROPERTIES LABELS "${T_LABELS}")
  endif()
  if("gui" IN_LIST T_LABELS)
    set_tests_properties(${entries} PROPERTIES RESOURCE_GROUPS "gui:1")
  endif()
  if(T_WINDOW_MANAGER)
    set(suites "*UnderAWindowManager*")
    set_property(TEST ${entries} APPEND PROPERTY ENVIRONMENT "GTEST_FILTER=-${suites}")
    add_test(NAME ${name}.wm COMMAND ${name} --gtest_brief=1 --gtest_filter=${suites})
    set_tests_properties(${name}.wm PROPERTIES TIMEOUT ${T_TIMEOUT} RESOURCE_GROUPS "wm:1"
      ENVIRONMENT "WINE_RUN_LIMIT=${limit}")
    if(T_LABELS)
      set_tests_properties(${name}.wm PROPERTIES LABELS "${T_LABELS}")
    endif()
  endif()
endfunction()
