# Cross-builds for big-endian Linux (IBM Z, s390x) with Debian's cross
# compilers; the programs built for the tests run under qemu-s390x.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(linux_triple s390x-linux-gnu)
set(qemu_processor s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross-common.cmake)
