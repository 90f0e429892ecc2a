# The tests of a build for Windows: every transcript, byte for byte; the
# random sessions against the model; the command line; and the unit tests
# of the console and of the operating system's side of it. Made on Linux
# (the windows preset), they run under Wine, with awkward streams too; the
# terminal tests, valgrind and the packages are Linux's alone. Natively
# built with MinGW, those that need no POSIX shell run as they are
# (untried); MSVC builds none.
if(MSVC)
  message(STATUS "Tests left out: they are built with MinGW-w64 for Windows")
  return()
endif()
set(run_built)  # what runs a program of this build: nothing natively
set(dictionary_command $<TARGET_FILE:dictionary>)
set(under_wine_tests)

if(CMAKE_CROSSCOMPILING)
  if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
    message(WARNING "No Wine to run the programs built for Windows: the tests are left out")
    return()
  endif()
  # Wine runs the programs with a prefix (its Windows folder), in the build
  # folder unless DICTIONARY_WINE_PREFIX names one that several builds share
  # (the presets' build-wine: a prefix takes over a gigabyte), without its
  # debugging messages and without a display. Its first run makes the
  # prefix, which takes a few seconds: the fixture does that once, with the
  # 64-bit Wine where there is one, so that the prefix runs 32-bit and
  # 64-bit programs alike, and keeps Wine's server running (after stopping
  # one left from before), so that no later run starts one; a server that a
  # run started would keep that run's standard error open after the run had
  # ended, for as long as the server stays. The builds that share a prefix
  # run their tests one after the other.
  set(DICTIONARY_WINE_PREFIX ${CMAKE_CURRENT_BINARY_DIR}/wine CACHE PATH
      "The Wine prefix the tests run the programs in")
  set(wine_prefix ${DICTIONARY_WINE_PREFIX})
  get_filename_component(wine_folder ${CMAKE_CROSSCOMPILING_EMULATOR} DIRECTORY)
  find_program(WINESERVER NAMES wineserver64 wineserver HINTS ${wine_folder} REQUIRED NO_CACHE)
  find_program(WINE_MAKING_PREFIX NAMES wine64 wine HINTS ${wine_folder} NO_CACHE)
  set(run_built ${CMAKE_CURRENT_BINARY_DIR}/under-wine)
  file(CONFIGURE OUTPUT ${run_built} @ONLY CONTENT [[
#!/bin/sh
# Runs a program built for Windows under Wine, as the tests do.
export WINEPREFIX='@wine_prefix@' WINEDEBUG=-all
unset DISPLAY WAYLAND_DISPLAY
exec '@CMAKE_CROSSCOMPILING_EMULATOR@' "$@"
]])
  file(CHMOD ${run_built} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
       GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  # The program as a command that the Python tests can run as it is, by the
  # name the help's example types.
  set(dictionary_command ${CMAKE_CURRENT_BINARY_DIR}/under-wine-bin/dictionary)
  file(GENERATE OUTPUT ${dictionary_command}
       CONTENT "#!/bin/sh\nexec '${run_built}' '$<TARGET_FILE:dictionary>' \"$@\"\n"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                        WORLD_EXECUTE)

  add_test(NAME windows/wine_started
    COMMAND sh -c "mkdir -p '${wine_prefix}' && export WINEPREFIX='${wine_prefix}' WINEDEBUG=-all && \
{ '${WINESERVER}' -k 2>/dev/null; '${WINESERVER}' -p </dev/null >/dev/null 2>&1; } && \
{ [ -f '${wine_prefix}/system.reg' ] || '${WINE_MAKING_PREFIX}' wineboot --init </dev/null >/dev/null 2>&1; } && \
\"$0\" \"$1\" --version </dev/null >/dev/null 2>&1" ${run_built} $<TARGET_FILE:dictionary>)
  add_test(NAME windows/wine_stopped
    COMMAND sh -c "WINEPREFIX='${wine_prefix}' '${WINESERVER}' -k || true")
  set_tests_properties(windows/wine_started PROPERTIES FIXTURES_SETUP wine TIMEOUT 120)
  set_tests_properties(windows/wine_stopped PROPERTIES FIXTURES_CLEANUP wine)

  # The command line, and bad_input.py's cases, which drive the program
  # through sh and POSIX files.
  add_test(NAME arguments/answered_without_reading_input
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/arguments.py ${dictionary_command}
            ${PROJECT_VERSION})
  add_test(NAME windows/streams_as_elsewhere
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/windows_streams.py ${dictionary_command})
  set_tests_properties(windows/streams_as_elsewhere PROPERTIES TIMEOUT 900)
  list(APPEND under_wine_tests arguments/answered_without_reading_input windows/streams_as_elsewhere)
  # The program at Wine's console, at a real terminal.
  find_program(TMUX tmux)
  if(TMUX)
    add_test(NAME windows/console_at_a_terminal
      COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/windows_console.py
              ${CMAKE_CROSSCOMPILING_EMULATOR} ${wine_prefix} $<TARGET_FILE:dictionary>)
    set_tests_properties(windows/console_at_a_terminal PROPERTIES TIMEOUT 300)
    list(APPEND under_wine_tests windows/console_at_a_terminal)
  else()
    message(WARNING "tmux not found: the test of the console at a terminal is left out")
  endif()
endif()

# The console and the operating system's side of it: one test program, run
# whole (listing its cases would start Wine once more for each).
add_executable(console_tests
  unit/console_test.cpp
  unit/console_editor_test.cpp
  unit/console_text_test.cpp
  unit/show_nonprinting_test.cpp
  unit/slabs_test.cpp
  unit/allocations.cpp)
target_link_libraries(console_tests PRIVATE dictionary_core GTest::gtest_main)
add_test(NAME windows/console_unit_tests COMMAND ${run_built} $<TARGET_FILE:console_tests>)
list(APPEND under_wine_tests windows/console_unit_tests)

# Transcripts: each NAME.in typed into the program, which must print exactly
# NAME.out and exit with status 0 (see CMakeLists.txt beside this file).
file(GLOB transcripts CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/transcripts
     ${CMAKE_CURRENT_SOURCE_DIR}/transcripts/*.in ${CMAKE_CURRENT_SOURCE_DIR}/transcripts/*/*.in)
foreach(typed ${transcripts})
  string(REGEX REPLACE "\\.in$" "" name ${typed})
  string(REGEX REPLACE "/.*" "" shown ${name})
  string(REPLACE "/" "-" printed ${name})
  add_test(NAME transcript/${name}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:dictionary>
            -DINPUT=${CMAKE_CURRENT_SOURCE_DIR}/transcripts/${typed}
            -DEXPECTED=${CMAKE_CURRENT_SOURCE_DIR}/transcripts/${shown}.out
            -DACTUAL=${CMAKE_CURRENT_BINARY_DIR}/${printed}.actual -DWRAPPER=${run_built}
            -P ${CMAKE_CURRENT_SOURCE_DIR}/run_transcript.cmake)
  list(APPEND under_wine_tests transcript/${name})
endforeach()

add_test(NAME sessions/random_against_model
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/random_sessions.py ${dictionary_command})
list(APPEND under_wine_tests sessions/random_against_model)
set_tests_properties(sessions/random_against_model PROPERTIES TIMEOUT 900)
# The same sessions as the build machine's program, where the preset names it.
include(same_as_native.cmake)
same_as_native(sessions/same_as_native ${dictionary_command})
if(DICTIONARY_REFERENCE_PROGRAM)
  list(APPEND under_wine_tests sessions/same_as_native)
endif()
if(CMAKE_CROSSCOMPILING)
  set_tests_properties(${under_wine_tests} PROPERTIES FIXTURES_REQUIRED wine)
endif()
