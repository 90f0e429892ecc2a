# Cross-builds for Linux on 64-bit Arm (aarch64), where char is unsigned with Debian's cross
# compilers; the programs built for the tests run under qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(linux_triple aarch64-linux-gnu)
set(qemu_processor aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)
