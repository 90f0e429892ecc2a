# Cross-builds for 32-bit Windows from Linux with MinGW-w64; the programs
# built for the tests run under Wine's 32-bit loader (Debian's wine32).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(mingw_prefix i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
