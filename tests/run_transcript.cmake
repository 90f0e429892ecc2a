# Types INPUT into PROGRAM (under WRAPPER, if given) and checks that it prints
# exactly EXPECTED and exits with status 0. What it printed is kept in ACTUAL.
execute_process(COMMAND ${WRAPPER} ${PROGRAM}
  INPUT_FILE ${INPUT} OUTPUT_FILE ${ACTUAL} RESULT_VARIABLE status TIMEOUT 120)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "exit status ${status}, expected 0")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${ACTUAL} ${EXPECTED} RESULT_VARIABLE differs)
if(differs)
  execute_process(COMMAND diff ${EXPECTED} ${ACTUAL})
  message(FATAL_ERROR "output differs from ${EXPECTED} (printed: ${ACTUAL})")
endif()
