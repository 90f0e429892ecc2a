# What `cmake --install` puts where: the program in bin/, its manual page in
# share/man/man1/, and in share/doc/dictionary/ the licence (as Debian's
# machine-readable copyright file) and the changelog. From the same rules
# CPack makes a Debian package, which puts them under /usr, and a .tar.gz of
# the same files for other systems.

# Windows: a .zip holding dictionary.exe, which needs no DLL beside it (the
# C and C++ runtimes are linked into it), a README.txt for Windows users,
# with CR LF line ends as Windows's own tools expect, and the licence, all
# at the top of the folder it unpacks to. Nothing else below applies there.
if(WIN32)
  install(TARGETS dictionary RUNTIME DESTINATION .)
  configure_file(${PROJECT_SOURCE_DIR}/docs/README-windows.txt ${PROJECT_BINARY_DIR}/README.txt
                 @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${PROJECT_BINARY_DIR}/README.txt ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
  set(CPACK_PACKAGE_NAME dictionary)
  set(CPACK_PACKAGE_VENDOR "the dictionary authors")
  set(CPACK_GENERATOR ZIP)
  set(CPACK_STRIP_FILES ON)
  include(CPack)
  return()
endif()

include(GNUInstallDirs)
set(DICTIONARY_MAINTAINER "The dictionary authors <dictionary@example.org>"
    CACHE STRING "Who the packages name as their maintainer, as: Name <address>")

# The copyright file: the licence's text under Debian's headings, each line
# indented by one blank and an empty line written as " .".
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE licence_lines)
list(FILTER licence_lines EXCLUDE REGEX "^(MIT License|Copyright .*)$")
set(licence_text)
set(started OFF)
foreach(licence_line IN LISTS licence_lines)
  if(licence_line STREQUAL "")
    if(started)
      string(APPEND licence_text " .\n")
    endif()
  else()
    set(started ON)
    string(APPEND licence_text " ${licence_line}\n")
  endif()
endforeach()
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE holder REGEX "^Copyright ")
string(REGEX REPLACE "^Copyright \\(c\\) " "" holder "${holder}")
file(WRITE ${PROJECT_BINARY_DIR}/doc/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: dictionary

Files: *
Copyright: ${holder}
License: Expat

License: Expat
${licence_text}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${PROJECT_BINARY_DIR}/doc/changelog @ONLY)

install(TARGETS dictionary RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/dictionary.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_BINARY_DIR}/doc/copyright ${PROJECT_BINARY_DIR}/doc/changelog
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME dictionary)
set(CPACK_PACKAGE_VENDOR "the dictionary authors")
set(CPACK_PACKAGE_CONTACT "${DICTIONARY_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "console dictionary of words and their meanings")
set(CPACK_PACKAGE_DESCRIPTION [[
A dictionary of words and their meanings, kept in a binary search tree
for one run and driven by a numbered menu on standard input and output,
so that a prepared session can be piped in. Lines typed at a terminal
are edited with libedit, with history and completion of stored words.]])
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES ON)

# Debian's way: /usr/bin/dictionary, its manual page gzipped, and the shared
# libraries it links (the C and C++ runtimes) found by dpkg-shlibdeps from
# the program itself; where that tool is missing, named here. libedit, which
# the program opens only when it edits a line, is a library the program does
# not link, so dpkg-shlibdeps cannot see it: its package is named here
# whenever the program has the line editor, from its shared object name.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(depends)
if(DICTIONARY_LINE_EDITING)
  # libedit.so.2 is in libedit2; a name that ends in a digit takes a hyphen
  # before the number (libfoo1.so.2 would be in libfoo1-2).
  string(REGEX REPLACE "([0-9])\\.so\\." "\\1-" libedit_package ${LIBEDIT_SONAME})
  string(REGEX REPLACE "\\.so\\." "" libedit_package ${libedit_package})
  string(TOLOWER ${libedit_package} libedit_package)
  list(APPEND depends ${libedit_package})
endif()
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # what it finds is added to what is named here
else()
  list(PREPEND depends libc6 libstdc++6 libgcc-s1)
endif()
list(JOIN depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# After CPack has installed the files into its staging folder: manual pages
# and the changelog compressed with gzip -9n (no name, no time stamp), and
# the program's .comment section, the compilers' names, taken out, as
# Debian's own packages do.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/prepare_package.cmake)
set(CPACK_DICTIONARY_OBJCOPY ${CMAKE_OBJCOPY})

include(CPack)
