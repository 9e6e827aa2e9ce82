# game_autoplay: games played without a finger. The replay file and its recorder, the frame
# clock and the game session that drives frames, the bot, and the hash of a game's state, for
# the tests, the benchmarks and the desktop game's demo and replay modes.
add_library(game_autoplay STATIC
  ${CMAKE_CURRENT_LIST_DIR}/autoplay/Replay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/autoplay/ReplayRecorder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/autoplay/GameSession.cpp
  ${CMAKE_CURRENT_LIST_DIR}/autoplay/GameStateHash.cpp
  ${CMAKE_CURRENT_LIST_DIR}/autoplay/GameBot.cpp
)
target_include_directories(game_autoplay PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(game_autoplay PUBLIC game_scene PRIVATE game_warnings)
