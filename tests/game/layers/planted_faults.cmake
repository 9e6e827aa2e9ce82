# Plants one fault at a time in a scratch copy of the layer table and Classes/, runs the layer
# check on the copy and fails unless the check stops with the message that names the fault.
# The unchanged copy must pass first, so that a stop is the planted fault's doing.
#   cmake -DSOURCE=<source tree> -DSCRATCH=<scratch folder> -P planted_faults.cmake
cmake_minimum_required(VERSION 3.25)

# Copies the parts of the tree the check reads into SCRATCH, fresh.
function(fresh_copy)
  file(REMOVE_RECURSE ${SCRATCH})
  file(MAKE_DIRECTORY ${SCRATCH}/docs ${SCRATCH}/cmake)
  file(COPY ${SOURCE}/Classes DESTINATION ${SCRATCH} FILES_MATCHING PATTERN "*.h" PATTERN "*.cpp")
  file(COPY ${SOURCE}/docs/architecture.md DESTINATION ${SCRATCH}/docs)
  file(COPY ${SOURCE}/cmake/GameLayers.cmake ${SOURCE}/cmake/EngineLayers.cmake
    DESTINATION ${SCRATCH}/cmake)
endfunction()

# Runs the check on the copy: sets passed (TRUE or FALSE) and output in the caller.
macro(run_check)
  execute_process(COMMAND ${CMAKE_COMMAND} -DGAME_LAYERS_ROOT=${SCRATCH} -P ${SCRATCH}/cmake/GameLayers.cmake
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  string(REGEX REPLACE "[ \t\r\n]+" " " output "${output}")
  if(result EQUAL 0)
    set(passed TRUE)
  else()
    set(passed FALSE)
  endif()
endmacro()

# Adds a line at the top of a file of the copy (after its first line, the own header's include).
function(plant file line)
  file(READ ${SCRATCH}/${file} text)
  string(FIND "${text}" "\n" first_end)
  string(SUBSTRING "${text}" 0 ${first_end} head)
  string(SUBSTRING "${text}" ${first_end} -1 rest)
  file(WRITE ${SCRATCH}/${file} "${head}\n${line}${rest}")
endfunction()

fresh_copy()
run_check()
if(NOT passed)
  message(FATAL_ERROR "the unchanged copy fails the layer check: ${output}")
endif()

set(failures 0)
# Each case: what is planted (a kind, a file and its text) and the words the stop must name.
set(cases
  "include|Classes/table/ExcelParser.cpp|#include \"manager/RulesOutlet.h\"|Classes/table/ExcelParser.cpp includes manager/RulesOutlet.h of game_rules, which game_tables may not use"
  "include|Classes/manager/DataManager.h|#include \"scene/GameScene.h\"|Classes/manager/DataManager.h includes scene/GameScene.h of game_scene, which game_rules may not use"
  "include|Classes/data/FixedText.cpp|#include \"engine/core/Director.h\"|Classes/data/FixedText.cpp includes engine/core/Director.h of engine/core, which game_tables may not use"
  "include|Classes/net/HttpClient.cpp|#include \"tavosns/SNSManager.h\"|Classes/net/HttpClient.cpp includes tavosns/SNSManager.h of game_sns, which game_net may not use"
  "file|Classes/manager/StrayHelper.h|#pragma once|Classes/manager/StrayHelper.h belongs to no game library"
  "row|docs/architecture.md|    game_tables   : game_rules engine/app engine/base|game_tables uses game_rules, which is not below it"
)
foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 kind)
  list(GET parts 1 file)
  list(GET parts 2 text)
  list(GET parts 3 expected)
  fresh_copy()
  if(kind STREQUAL "include")
    plant(${file} "${text}")
  elseif(kind STREQUAL "file")
    file(WRITE ${SCRATCH}/${file} "${text}\n")
  else()
    file(READ ${SCRATCH}/${file} doc)
    string(REGEX REPLACE "\n    game_tables   :[^\n]*" "\n${text}" doc "${doc}")
    file(WRITE ${SCRATCH}/${file} "${doc}")
  endif()
  run_check()
  string(FIND "${output}" "${expected}" at)
  if(passed)
    message(SEND_ERROR "planted in ${file}: '${text}' passed the layer check")
    math(EXPR failures "${failures} + 1")
  elseif(at EQUAL -1)
    message(SEND_ERROR "planted in ${file}: the check stopped without saying '${expected}': ${output}")
    math(EXPR failures "${failures} + 1")
  else()
    message(STATUS "stopped as it should: ${expected}")
  endif()
endforeach()
file(REMOVE_RECURSE ${SCRATCH})
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} planted faults went unnoticed")
endif()
