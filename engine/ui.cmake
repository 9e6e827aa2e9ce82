# engine_ui: the widgets (buttons, images, texts, text fields, panels, list views), the keyboard
# router of the text fields and the loader of the designer layouts.
add_library(engine_ui STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ui/TextInputRouter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ui/LayoutDescription.cpp
)
target_include_directories(engine_ui PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(engine_ui PUBLIC engine_base PRIVATE game_warnings)
