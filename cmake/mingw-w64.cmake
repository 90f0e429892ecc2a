# Cross-builds for 64-bit Windows from Linux with MinGW-w64; the programs
# built for the tests run under Wine, when it is found.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw_prefix x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
