# The engine's layers: which folder may use which. The table lives once, in
# docs/architecture.md between the layers markers; this file reads it and gives
# engine_library(), which builds one folder into one library and refuses any link or include
# that reaches a folder the table does not allow.

file(READ ${PROJECT_SOURCE_DIR}/docs/architecture.md _layers_doc)
string(REGEX MATCH "<!-- layers:begin -->(.*)<!-- layers:end -->" _layers_block "${_layers_doc}")
if(NOT _layers_block)
  message(FATAL_ERROR "docs/architecture.md has no layers table between the layers markers")
endif()
string(REPLACE "\n" ";" _layers_lines "${CMAKE_MATCH_1}")
set(ENGINE_LAYERS)
foreach(line ${_layers_lines})
  if(line MATCHES "^ *([a-z/]+) *:(.*)$")
    set(folder ${CMAKE_MATCH_1})
    string(STRIP "${CMAKE_MATCH_2}" uses)
    separate_arguments(uses)
    foreach(used ${uses})
      if(NOT used IN_LIST ENGINE_LAYERS)
        message(FATAL_ERROR "docs/architecture.md: ${folder} uses ${used}, which is not below it")
      endif()
    endforeach()
    list(APPEND ENGINE_LAYERS ${folder})
    set(ENGINE_LAYER_USES_${folder} ${uses})
  endif()
endforeach()

# engine_library(FOLDER <folder> [LINKS <engine folders...>] [PRIVATE_LIBS <libs...>]
#                [LEAVE_OUT <file names...>])
# Builds every .cpp of engine/<folder> (not its sub-folders) into engine_<folder with _>, less
# the LEAVE_OUT ones (a backend a build goes without).
# LINKS name the engine folders the library links publicly; each must be allowed by the table,
# and so must every engine folder that a file of this folder includes.
function(engine_library)
  cmake_parse_arguments(ARG "" "FOLDER" "LINKS;PRIVATE_LIBS;LEAVE_OUT" ${ARGN})
  set(folder ${ARG_FOLDER})
  if(NOT folder IN_LIST ENGINE_LAYERS)
    message(FATAL_ERROR "engine/${folder} has no row in the layers table of docs/architecture.md")
  endif()
  set(allowed ${ENGINE_LAYER_USES_${folder}})
  foreach(link ${ARG_LINKS})
    if(NOT link IN_LIST allowed)
      message(FATAL_ERROR "engine/${folder} may not link engine/${link} (docs/architecture.md)")
    endif()
  endforeach()

  set(dir ${PROJECT_SOURCE_DIR}/engine/${folder})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${dir}/*.h)
  foreach(left_out ${ARG_LEAVE_OUT})
    list(REMOVE_ITEM sources ${dir}/${left_out})
  endforeach()
  foreach(file ${sources} ${headers})
    file(STRINGS ${file} includes REGEX "^#include \"engine/")
    foreach(include ${includes})
      string(REGEX REPLACE "^#include \"engine/(.*)/[^/]*\".*$" "\\1" used "${include}")
      if(NOT used STREQUAL folder AND NOT used IN_LIST allowed)
        file(RELATIVE_PATH shown ${PROJECT_SOURCE_DIR} ${file})
        message(FATAL_ERROR "${shown} includes engine/${used}, which engine/${folder} may not use "
          "(docs/architecture.md)")
      endif()
    endforeach()
  endforeach()

  string(REPLACE "/" "_" target engine_${folder})
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  set(linked)
  foreach(link ${ARG_LINKS})
    string(REPLACE "/" "_" link_target engine_${link})
    list(APPEND linked ${link_target})
  endforeach()
  target_link_libraries(${target} PUBLIC ${linked} PRIVATE ${ARG_PRIVATE_LIBS} game_warnings)
endfunction()
