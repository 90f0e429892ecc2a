# The tests of a build for another Linux (the linux-* presets: 32-bit,
# big-endian, unsigned char), run under qemu-user: the unit tests, every
# transcript, the fuzz target's replays, the sessions against the model,
# through the order index too, and the same sessions as the build machine's
# program, compared byte for byte. The terminal tests, valgrind, the builds
# and the packages are the build machine's alone.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  message(FATAL_ERROR "No emulator to run the programs built for ${CMAKE_SYSTEM_PROCESSOR}: "
                      "install qemu-user, or configure with DICTIONARY_TESTS=OFF")
endif()

# The build machine's locale files are little-endian, which a big-endian C
# library cannot read: the C.UTF-8 locale that the tests of columns on the
# screen need is made here in the target's byte order, and found by LOCPATH.
set(locale_setting)
if(CMAKE_CXX_BYTE_ORDER STREQUAL "BIG_ENDIAN")
  set(locales ${CMAKE_CURRENT_BINARY_DIR}/locales)
  if(NOT EXISTS ${locales}/C.UTF-8/LC_CTYPE)
    find_program(LOCALEDEF localedef REQUIRED)
    file(MAKE_DIRECTORY ${locales})
    execute_process(COMMAND ${LOCALEDEF} --big-endian -i C -f UTF-8 ${locales}/C.UTF-8
                    RESULT_VARIABLE made OUTPUT_QUIET ERROR_VARIABLE why)
    if(NOT made EQUAL 0)
      message(FATAL_ERROR "localedef could not make a big-endian C.UTF-8 (install locales): ${why}")
    endif()
  endif()
  set(locale_setting "export LOCPATH='${locales}'")
endif()

# What runs a program of this build, for the tests: the emulator, with the
# target's own libraries. Every test target made from here on runs under it.
# For 32-bit x86, which the build machine's kernel runs itself, GoogleTest's
# death tests start their child by running the test program again (the
# threadsafe style): a child made by fork() alone hangs under qemu-i386.
# Elsewhere the kernel cannot run the test program again, and fork() works.
set(death_test_style)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^i.86$" AND CMAKE_HOST_SYSTEM_PROCESSOR STREQUAL "x86_64")
  set(death_test_style "export GTEST_DEATH_TEST_STYLE=threadsafe")
endif()
list(JOIN CMAKE_CROSSCOMPILING_EMULATOR "' '" emulator)
set(run_built ${CMAKE_CURRENT_BINARY_DIR}/under-qemu)
file(CONFIGURE OUTPUT ${run_built} @ONLY CONTENT [[
#!/bin/sh
# Runs a program built for @CMAKE_SYSTEM_PROCESSOR@ under qemu-user, as the tests do.
@locale_setting@
@death_test_style@
exec '@emulator@' "$@"
]])
file(CHMOD ${run_built} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${run_built})

# dictionary_runnable(VARIABLE TARGET): in VARIABLE, a command that runs the
# program TARGET under the emulator, for the Python tests.
function(dictionary_runnable variable target)
  set(command ${CMAKE_CURRENT_BINARY_DIR}/under-qemu-bin/${target})
  file(GENERATE OUTPUT ${command}
       CONTENT "#!/bin/sh\nexec '${run_built}' '$<TARGET_FILE:${target}>' \"$@\"\n"
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                        WORLD_EXECUTE)
  set(${variable} ${command} PARENT_SCOPE)
endfunction()
