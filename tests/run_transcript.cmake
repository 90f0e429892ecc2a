cmake_minimum_required(VERSION 3.25)
# Types INPUT into PROGRAM (under WRAPPER, if given) and checks that it prints
# exactly EXPECTED and exits with status 0. What it printed is kept in ACTUAL.
# The printed file may not pass 64 MiB, far beyond any transcript: a program
# that prints without end is stopped there by the file size limit, at once.
# A mismatch is reported by both sizes and the first difference.
execute_process(COMMAND sh -c "ulimit -f 131072 && exec \"$@\"" sh ${WRAPPER} ${PROGRAM}
  INPUT_FILE ${INPUT} OUTPUT_FILE ${ACTUAL} RESULT_VARIABLE status TIMEOUT 120)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "exit status ${status}, expected 0 (printed: ${ACTUAL})")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${ACTUAL} ${EXPECTED} RESULT_VARIABLE differs)
if(differs)
  file(SIZE ${ACTUAL} actual_size)
  file(SIZE ${EXPECTED} expected_size)
  # The first differing byte, found a block at a time.
  set(block 4096)
  set(at 0)
  while(TRUE)
    file(READ ${ACTUAL} actual_block OFFSET ${at} LIMIT ${block} HEX)
    file(READ ${EXPECTED} expected_block OFFSET ${at} LIMIT ${block} HEX)
    if(NOT actual_block STREQUAL expected_block OR actual_block STREQUAL "")
      break()
    endif()
    math(EXPR at "${at} + ${block}")
  endwhile()
  string(LENGTH "${actual_block}" actual_digits)
  string(LENGTH "${expected_block}" expected_digits)
  set(digit 0)
  while(digit LESS actual_digits AND digit LESS expected_digits)
    string(SUBSTRING "${actual_block}" ${digit} 2 actual_byte)
    string(SUBSTRING "${expected_block}" ${digit} 2 expected_byte)
    if(NOT actual_byte STREQUAL expected_byte)
      break()
    endif()
    math(EXPR digit "${digit} + 2")
  endwhile()
  math(EXPR at "${at} + ${digit} / 2")
  file(READ ${ACTUAL} actual_there OFFSET ${at} LIMIT 60)
  file(READ ${EXPECTED} expected_there OFFSET ${at} LIMIT 60)
  message(FATAL_ERROR "output differs from ${EXPECTED} (printed: ${ACTUAL})\n"
    "  sizes: ${actual_size} printed, ${expected_size} expected\n"
    "  first difference at byte ${at}:\n"
    "    printed:  [${actual_there}]\n"
    "    expected: [${expected_there}]")
endif()
