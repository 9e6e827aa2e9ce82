# engine_core: reference counting and the autorelease pool, the scheduler and the Director,
# the scene graph (nodes, scenes, layers, colour layers, fade transitions), the actions, touch
# dispatch and the notification centre, and the application base.
add_library(engine_core STATIC
  ${CMAKE_CURRENT_LIST_DIR}/core/Ref.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/AutoreleasePool.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/Scheduler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/core/Director.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/Node.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/Scene.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/Layer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/LayerColor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/TransitionFade.cpp
  ${CMAKE_CURRENT_LIST_DIR}/action/Action.cpp
  ${CMAKE_CURRENT_LIST_DIR}/action/ActionManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/action/ActionInterval.cpp
  ${CMAKE_CURRENT_LIST_DIR}/action/ActionInstant.cpp
  ${CMAKE_CURRENT_LIST_DIR}/action/ActionCallFunc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/action/ActionMove.cpp
  ${CMAKE_CURRENT_LIST_DIR}/action/ActionScale.cpp
  ${CMAKE_CURRENT_LIST_DIR}/action/ActionRotate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/action/ActionFade.cpp
  ${CMAKE_CURRENT_LIST_DIR}/action/ActionBlink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/action/ActionSequence.cpp
  ${CMAKE_CURRENT_LIST_DIR}/action/ActionSpawn.cpp
  ${CMAKE_CURRENT_LIST_DIR}/action/ActionRepeat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/action/ActionEase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/event/Touch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/event/EventListener.cpp
  ${CMAKE_CURRENT_LIST_DIR}/event/EventDispatcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/event/NotificationCenter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/app/Application.cpp
)
target_include_directories(engine_core PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(engine_core PUBLIC engine_base PRIVATE game_warnings)
