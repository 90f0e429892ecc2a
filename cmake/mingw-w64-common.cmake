# What every cross build for Windows with MinGW-w64 shares: the compilers
# that use POSIX threads (Debian's g++-mingw-w64-*-posix) for the processor
# that the toolchain file including this names in mingw_prefix, and Wine to
# run what the tests run.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${mingw_prefix}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_prefix}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_prefix}-windres)

set(cross_root /usr/${mingw_prefix})
include(${CMAKE_CURRENT_LIST_DIR}/cross-target-root.cmake)

# Wine runs what the tests run: wine64 the 64-bit programs, wine the 32-bit
# ones (from wine32), in the same prefix. Debian puts both outside PATH.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL "x86_64")
    set(wine_names wine64 wine)
  else()
    set(wine_names wine)
  endif()
  find_program(DICTIONARY_WINE NAMES ${wine_names} PATHS /usr/lib/wine /usr/lib64/wine NO_CACHE
               NO_DEFAULT_PATH)
  if(NOT DICTIONARY_WINE)
    find_program(DICTIONARY_WINE NAMES ${wine_names} NO_CACHE)
  endif()
  if(DICTIONARY_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${DICTIONARY_WINE})
  endif()
endif()
