# What every cross build shares: libraries, headers and packages are looked
# for among the target's alone, under the folder the including file names
# in cross_root, never among the build machine's; programs among the build
# machine's. No pkg-config: the build machine's would describe its own
# libraries.
set(CMAKE_FIND_ROOT_PATH ${cross_root})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(PKG_CONFIG_EXECUTABLE "" CACHE FILEPATH "pkg-config for the target: none")
