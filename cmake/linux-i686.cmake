# Cross-builds for 32-bit Linux on x86 (i686) with Debian's cross
# compilers; the programs built for the tests run under qemu-i386.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(linux_triple i686-linux-gnu)
set(qemu_processor i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)
