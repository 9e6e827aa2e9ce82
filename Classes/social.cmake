# game_social: Facebook (the calls into the host activity's Facebook methods and the manager
# that reads their results into the game-server client's user records) and the game's answer
# to what the game-server client asks of the phone.
add_library(game_social STATIC
  ${CMAKE_CURRENT_LIST_DIR}/platform/FacebookInterface.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform/FacebookMgr.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform/GameSNSHost.cpp
)
target_include_directories(game_social PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(game_social PUBLIC game_sns game_net game_bridge engine_scene engine_storage
  engine_base PRIVATE game_warnings)
