# game_player: the player's lasting data (UserDataManager) and the settings store with the
# advert state (ConfigureReader), both on the engine's key-value store.
add_library(game_player STATIC
  ${CMAKE_CURRENT_LIST_DIR}/tavosns/ConfigureReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/manager/UserDataManager.cpp
)
target_include_directories(game_player PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(game_player PUBLIC engine_storage game_common game_tables engine_base
  PRIVATE game_warnings)
