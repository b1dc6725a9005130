# Configures the fixture once per case: the sound links configure, every broken one stops with
# a message that names the offending link. Run as: cmake -DWORK=<dir> -P layer_check_test.cmake
cmake_minimum_required(VERSION 3.25)
set(cases "good|" "upward|game_low \\(layer 1\\) links game_high \\(layer 2\\)"
          "sideways|game_low links game_other, a library of its own layer 1 added after it"
          "engine|engine_core \\(layer 0\\) links game_low \\(layer 1\\)"
          "tool|tool \\(layer 1\\) links game_high \\(layer 2\\)")
set(failures 0)
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 name)
  list(LENGTH entry parts)
  set(expected "")
  if(parts GREATER 1)
    list(GET entry 1 expected)
  endif()
  file(REMOVE_RECURSE ${WORK}/${name})
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/layers -B ${WORK}/${name}
                          -DLINK_CASE=${name}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      message(SEND_ERROR "case ${name}: sound links were refused:\n${err}")
      math(EXPR failures "${failures} + 1")
    endif()
  elseif(result EQUAL 0 OR NOT err MATCHES "${expected}")
    message(SEND_ERROR "case ${name}: expected a refusal matching '${expected}', got ${result}:\n${err}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} layer cases failed")
endif()
