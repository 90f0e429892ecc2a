# A build for another target (the cross presets) types the same sessions
# into its program as into the build machine's, DICTIONARY_REFERENCE_PROGRAM
# (the dev preset's), and compares what both print (see same_as_native.py).
set(DICTIONARY_REFERENCE_PROGRAM "" CACHE FILEPATH
    "The build machine's program, which a cross build's program must match byte for byte")

# same_as_native(NAME COMMAND): the test NAME, for the program that COMMAND runs.
function(same_as_native name command)
  if(DICTIONARY_REFERENCE_PROGRAM)
    add_test(NAME ${name}
      COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/same_as_native.py
              ${DICTIONARY_REFERENCE_PROGRAM} ${command} ${CMAKE_CURRENT_SOURCE_DIR}/transcripts)
    set_tests_properties(${name} PROPERTIES TIMEOUT 900)
  endif()
endfunction()
