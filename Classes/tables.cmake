# game_common: the game's free helpers (Base64, encoded integers, time), used everywhere.
add_library(game_common STATIC
  ${CMAKE_CURRENT_LIST_DIR}/platform/Base64.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform/TimeUtils.cpp
)
target_include_directories(game_common PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(game_common PUBLIC engine_base PRIVATE game_warnings)
