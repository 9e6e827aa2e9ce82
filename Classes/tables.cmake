# game_common: the game's free helpers (Base64, encoded integers, time, trimming typed text)
# and the game state that holds every single instance,
# used everywhere.
add_library(game_common STATIC
  ${CMAKE_CURRENT_LIST_DIR}/platform/Base64.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform/TimeUtils.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform/TextTrim.cpp
  ${CMAKE_CURRENT_LIST_DIR}/manager/GameState.cpp
)
target_include_directories(game_common PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(game_common PUBLIC engine_base PRIVATE game_warnings)

# game_tables: the table reader (namespace CT), the game's four configuration tables and their
# holder GameDataManager.
add_library(game_tables STATIC
  ${CMAKE_CURRENT_LIST_DIR}/table/LPCValue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table/MemStream.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table/StreamOp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table/Util.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table/ExcelRow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table/ExcelParser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/table/PlatformFuncImpl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/data/FixedText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/data/ChapterBaseData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/data/SkillBaseData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/data/NameBaseData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/data/LaungeData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/manager/GameDataManager.cpp
)
target_include_directories(game_tables PUBLIC ${CMAKE_CURRENT_LIST_DIR})
# engine_core for the device language the start-up hands over.
target_link_libraries(game_tables PUBLIC game_common engine_core engine_base PRIVATE game_warnings)
