# The platform backends behind one interface (engine/platform/Backend.h) and the runner that
# drives the Director's frames through them:
#   engine_platform            the interface and the runner
#   engine_platform_offscreen  software rendering into a picture (tests, screenshots)
#   engine_platform_null       no output
#   engine_platform_sdl        an SDL2 window with input (desktop)
add_library(engine_platform STATIC
  ${CMAKE_CURRENT_LIST_DIR}/platform/Backend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/platform/Runner.cpp
)
target_include_directories(engine_platform PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(engine_platform PUBLIC engine_render engine_core PRIVATE game_warnings)

add_library(engine_platform_offscreen STATIC
  ${CMAKE_CURRENT_LIST_DIR}/platform/offscreen/OffscreenBackend.cpp
)
target_link_libraries(engine_platform_offscreen PUBLIC engine_platform PRIVATE game_warnings)

add_library(engine_platform_null STATIC
  ${CMAKE_CURRENT_LIST_DIR}/platform/null/NullBackend.cpp
)
target_link_libraries(engine_platform_null PUBLIC engine_platform PRIVATE game_warnings)

# The window backend needs SDL2 and the text-field router of engine_ui.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
add_library(engine_platform_sdl STATIC
  ${CMAKE_CURRENT_LIST_DIR}/platform/sdl/SdlBackend.cpp
)
target_link_libraries(engine_platform_sdl PUBLIC engine_platform engine_ui PRIVATE PkgConfig::SDL2 game_warnings)
