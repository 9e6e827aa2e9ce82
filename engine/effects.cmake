# engine_effects: particle effects, the motion streak and frame animations (the Animate action
# and the animation cache).
find_package(ZLIB REQUIRED)
add_library(engine_effects STATIC
  ${CMAKE_CURRENT_LIST_DIR}/scene/ParticleSystem.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/ParticleSystemQuad.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/MotionStreak.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resource/Animation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resource/AnimationCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/action/Animate.cpp
)
target_include_directories(engine_effects PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(engine_effects PUBLIC engine_render engine_core PRIVATE ZLIB::ZLIB game_warnings)
