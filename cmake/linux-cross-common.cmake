# What every cross build for another Linux shares: Debian's cross compilers
# for the triple that the toolchain file including this names in
# linux_triple, and qemu-user to run what the tests run, with the target's
# libraries from /usr/<triple>. The line editor is left out: the target's
# libedit is not installed, and the transcripts and sessions these builds
# run read pipes, which never meet it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${linux_triple}-gcc)
set(CMAKE_CXX_COMPILER ${linux_triple}-g++)

set(cross_root /usr/${linux_triple})
include(${CMAKE_CURRENT_LIST_DIR}/cross-target-root.cmake)

if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  find_program(DICTIONARY_QEMU NAMES qemu-${qemu_processor} qemu-${qemu_processor}-static NO_CACHE)
  if(DICTIONARY_QEMU)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${DICTIONARY_QEMU} -L /usr/${linux_triple})
  endif()
endif()
