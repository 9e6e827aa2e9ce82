# engine_base: log and assertion line, geometry, the injectable clock, the main-thread queue and
# the file services. Everything else in the engine and the game builds on it.
add_library(engine_base STATIC
  ${CMAKE_CURRENT_LIST_DIR}/core/Log.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/Geometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/Clock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/MainThreadQueue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resource/FileUtils.cpp
)
target_include_directories(engine_base PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(engine_base PUBLIC Threads::Threads PRIVATE game_warnings)
