# Runs the picture generator twice into fresh folders and compares every
# file of both runs with each other, byte for byte, and with the committed
# pictures. The C library's mathematics may round its last digit otherwise
# after an update, which moves a channel of an edge's pixel by one level:
# such a file is as committed where ImageMagick finds no pixel of it more
# than one level away from the committed one.
# Arguments: TOOL, REFERENCE (committed folder), WORK (scratch folder).
foreach(run a b)
  file(REMOVE_RECURSE ${WORK}/${run})
  file(MAKE_DIRECTORY ${WORK}/${run})
  execute_process(COMMAND ${TOOL} ${WORK}/${run} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "generator run ${run} failed: ${status}")
  endif()
endforeach()

file(GLOB made RELATIVE ${WORK}/a ${WORK}/a/*)
file(GLOB made_b RELATIVE ${WORK}/b ${WORK}/b/*)
file(GLOB committed RELATIVE ${REFERENCE}
  ${REFERENCE}/*.gif ${REFERENCE}/*.jpg ${REFERENCE}/*.ico ${REFERENCE}/*.png)
list(SORT made)
list(SORT made_b)
list(SORT committed)
if(NOT made STREQUAL made_b)
  message(FATAL_ERROR "the two runs wrote different files:\n${made}\n${made_b}")
endif()
if(NOT made STREQUAL committed)
  message(FATAL_ERROR "the generator's files differ from the committed ones:\n${made}\n${committed}")
endif()

set(failures "")
foreach(name ${made})
  file(SHA256 ${WORK}/a/${name} a)
  file(SHA256 ${WORK}/b/${name} b)
  file(SHA256 ${REFERENCE}/${name} ref)
  if(NOT a STREQUAL b)
    list(APPEND failures "${name}: two runs differ")
  elseif(NOT a STREQUAL ref)
    # 0.5 % of a channel's range: within one level of 255.
    execute_process(COMMAND compare -metric AE -fuzz 0.5% ${WORK}/a/${name} ${REFERENCE}/${name} null:
                    RESULT_VARIABLE status ERROR_VARIABLE farther OUTPUT_QUIET)
    if(status EQUAL 0 AND farther STREQUAL "0")
      message(STATUS "${name}: within one level of the committed file")
    else()
      list(APPEND failures "${name}: differs from the committed file (run assets/make-pictures.sh)")
    endif()
  endif()
endforeach()
if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
list(LENGTH made count)
message(STATUS "${count} pictures the same in both runs and as the committed ones")
file(REMOVE_RECURSE ${WORK})
