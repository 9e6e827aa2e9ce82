# engine_ui: the widgets (buttons, images, texts, text fields, panels, list views), the keyboard
# router of the text fields and the loader of the designer layouts.
add_library(engine_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ui/TextInputRouter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/LayoutDescription.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/LayoutLoader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/NodeCloner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/PictureSource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/PictureNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/Widget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/Button.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/ImageView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/Text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/TextField.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/Layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/ListView.cpp
)
target_include_directories(engine_ui PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(engine_ui PUBLIC engine_render engine_core engine_base PRIVATE game_warnings)
