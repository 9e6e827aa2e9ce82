# engine_render: pictures and textures, property lists and atlases, the renderer and the drawable
# nodes. Backends (engine/platform/) draw what the renderer collects.
add_library(engine_render STATIC
  ${CMAKE_CURRENT_LIST_DIR}/resource/Plist.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resource/BraceNotation.cpp
)
target_include_directories(engine_render PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(engine_render PUBLIC engine_base PRIVATE game_warnings)
