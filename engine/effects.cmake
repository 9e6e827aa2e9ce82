# engine_effects: particle effects, the motion streak and frame animations (the Animate action
# and the animation cache).
add_library(engine_effects STATIC
  ${CMAKE_CURRENT_LIST_DIR}/scene/ParticleSystem.cpp
)
target_include_directories(engine_effects PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(engine_effects PUBLIC engine_render PRIVATE game_warnings)
