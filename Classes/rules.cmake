# game_rules: the brick grid and its rules (cells, matching and chains, skills, score and
# combo), with the outlet through which they reach layers, sounds, tables and player data.
add_library(game_rules STATIC
  ${CMAKE_CURRENT_LIST_DIR}/entity/BrickData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/data/Constant.cpp
  ${CMAKE_CURRENT_LIST_DIR}/manager/RulesOutlet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/manager/RulesDefaults.cpp
  ${CMAKE_CURRENT_LIST_DIR}/manager/DataManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/manager/DataManagerCancellation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/manager/SkillManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/manager/ScoreManager.cpp
)
target_include_directories(game_rules PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(game_rules PUBLIC engine_base game_common game_tables game_player
  PRIVATE game_warnings)
