# game_scene: every scene and layer of the game (playing scene and its layers, launch and
# welcome screens, skill shop, touch barrier, the base layer, the effects managers, the newbie
# guide). One library, because the scenes call one another through the scene manager; every
# .cpp of Classes/scene/, Classes/newbieguide/ and the scene-side managers is in it.
file(GLOB game_scene_sources CONFIGURE_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/scene/*.cpp
  ${CMAKE_CURRENT_LIST_DIR}/newbieguide/*.cpp)
# The scene-side managers live in manager/ beside the rules' managers, as the game's layout
# wants; they are listed here by name so the rules library keeps its own. Add each one here
# when it is written (a name without its file stops the build).
set(game_scene_managers SceneManager SimpleAudio ParticleManager AnimaFrameManager)
foreach(name ${game_scene_managers})
  list(APPEND game_scene_sources ${CMAKE_CURRENT_LIST_DIR}/manager/${name}.cpp)
endforeach()
add_library(game_scene STATIC ${game_scene_sources})
target_include_directories(game_scene PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(game_scene PUBLIC game_rules game_player game_tables game_common
  engine_ui engine_scene engine_audio engine_core engine_base PRIVATE game_warnings)

# The scenes call the Java host (adverts, the network check) and send analytics events.
target_link_libraries(game_scene PUBLIC game_bridge game_social game_sns game_net)

# The brick sprite sits beside its cell record in entity/, as the game's layout wants; it is a
# drawable node, so it belongs to the scene library.
target_sources(game_scene PRIVATE ${CMAKE_CURRENT_LIST_DIR}/entity/Brick.cpp)
