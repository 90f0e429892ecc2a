# Run by CPack before it packs its staging folder: compresses every manual
# page there, and the changelog, as Debian wants them, with gzip -9n, so
# that each packed file depends only on its text; and takes the .comment
# section, which names the compilers, out of the program.
file(GLOB_RECURSE pages "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.[1-9]")
list(FILTER pages INCLUDE REGEX "/man/man[1-9]/[^/]*$")
file(GLOB_RECURSE changelogs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/changelog")
list(FILTER changelogs INCLUDE REGEX "/doc/dictionary/changelog$")
foreach(file ${pages} ${changelogs})
  execute_process(COMMAND gzip -9nf ${file} RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not compress ${file}")
  endif()
endforeach()
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/dictionary")
list(FILTER programs INCLUDE REGEX "/bin/dictionary$")
foreach(program ${programs})
  execute_process(COMMAND ${CPACK_DICTIONARY_OBJCOPY} --remove-section=.comment ${program}
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not take the .comment section out of ${program}")
  endif()
endforeach()
