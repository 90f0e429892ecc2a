# Cross-builds for 64-bit Windows from Linux with MinGW-w64, the compilers
# that use POSIX threads (Debian's g++-mingw-w64-x86-64-posix). Programs
# built for the tests run under Wine, when it is found.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw_prefix x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_prefix}-windres)

# Libraries, headers and packages are looked for among the target's alone,
# never the build machine's; programs among the build machine's.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# No pkg-config: the build machine's would describe its own libraries.
set(PKG_CONFIG_EXECUTABLE "" CACHE FILEPATH "pkg-config for the target: none")

# Wine runs what the tests run. Debian's wine64 package puts the program
# outside PATH.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(DICTIONARY_WINE NAMES wine64 wine PATHS /usr/lib/wine /usr/lib64/wine NO_CACHE)
  if(DICTIONARY_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${DICTIONARY_WINE})
  endif()
endif()
