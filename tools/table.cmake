# The committed conversion/Big5GBTable.cpp must be what the generator makes
# from its inputs. In script mode (cmake -P) this file runs the check itself.
if(CMAKE_SCRIPT_MODE_FILE)
  execute_process(
    COMMAND ${PYTHON} ${GENERATOR} --stats -o ${OUTPUT}
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gen_big5gb_table.py failed (${rc})")
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${COMMITTED}
    RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${COMMITTED} differs from the generated ${OUTPUT}; "
      "regenerate it with: ${PYTHON} ${GENERATOR} -o ${COMMITTED}")
  endif()
  return()
endif()

set(BIG5GB_PYTHON /usr/bin/python3 CACHE FILEPATH "Python with the icu module, for the table generator")
add_test(NAME big5gb_table_up_to_date
  COMMAND ${CMAKE_COMMAND}
    -DPYTHON=${BIG5GB_PYTHON}
    -DGENERATOR=${CMAKE_CURRENT_LIST_DIR}/gen_big5gb_table.py
    -DOUTPUT=${CMAKE_CURRENT_BINARY_DIR}/Big5GBTable.cpp
    -DCOMMITTED=${PROJECT_SOURCE_DIR}/conversion/Big5GBTable.cpp
    -P ${CMAKE_CURRENT_LIST_FILE})
