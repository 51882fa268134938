# moneycalc_add_test(<name> SOURCES <files...> LIBS <targets...> [GUI])
# One GoogleTest executable. Its cases are listed when CTest runs, not at build time, so GUI
# tests never start during the build; GUI tests get the QApplication main of tests/support
# and run offscreen. Each case is one CTest test in a process of its own; apart from them,
# "ctest -C Shuffled" runs each executable whole, three times in a new random order each
# time, so that a case that leans on what another left behind fails.
include(GoogleTest)
find_package(GTest REQUIRED)

# A cross-built test names the build's emulator in MONEYCALC_EMULATOR (empty for a native build),
# to run its child programs through it and to skip what cannot run there. The program is
# named by its full path, as a test spawns it without searching PATH.
set(moneycalc_test_emulator "")
if(CMAKE_CROSSCOMPILING_EMULATOR)
  set(emulator_words ${CMAKE_CROSSCOMPILING_EMULATOR})
  list(POP_FRONT emulator_words emulator_program)
  find_program(MONEYCALC_EMULATOR_PROGRAM ${emulator_program} REQUIRED)
  string(JOIN " " moneycalc_test_emulator ${MONEYCALC_EMULATOR_PROGRAM} ${emulator_words})
endif()

function(moneycalc_add_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE MONEYCALC_EMULATOR="${moneycalc_test_emulator}")
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE qt_gtest_main)
  else()
    target_link_libraries(${name} PRIVATE GTest::gtest_main)
  endif()
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # The tests of the engine, the numbers, the calculator and the command line without a window
  # run wherever the program is built for, under qemu-user too (scripts/cross.sh runs the label
  # "core"); those of the window program's start-up, dialogs and package run on the build
  # machine. An empty ENVIRONMENT would vanish from the property list and shift the rest, so
  # it is given only with a value.
  get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  set(properties LABELS ${folder})
  if(folder MATCHES "^(engine|platform|calculator|cli)$")
    set(properties LABELS core)
  endif()
  set(env "")
  if(ARG_GUI)
    set(env "QT_QPA_PLATFORM=offscreen")
    set(properties LABELS gui ENVIRONMENT ${env})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ${properties} TIMEOUT 300)
  add_test(NAME ${name}.Shuffled COMMAND ${name} CONFIGURATIONS Shuffled)
  set_tests_properties(${name}.Shuffled PROPERTIES
    ENVIRONMENT "${env};GTEST_SHUFFLE=1;GTEST_REPEAT=3" LABELS Shuffled TIMEOUT 900)
endfunction()
