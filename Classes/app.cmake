# game_app: the application object, what the platform makes first. It sits above every other
# part of the game: it starts the tables, the settings store's host and the first scene.
add_library(game_app STATIC ${CMAKE_CURRENT_LIST_DIR}/AppDelegate.cpp)
target_include_directories(game_app PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(game_app PUBLIC game_scene game_tables engine_audio engine_app engine_core
  engine_base PRIVATE game_warnings)
