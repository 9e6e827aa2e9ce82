# engine_render: pictures and textures, property lists and atlases, the renderer, the software
# rasterizer and the drawable nodes. Backends (engine/platform/) draw what the renderer collects.
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(ZLIB REQUIRED)
find_package(Freetype REQUIRED)

add_library(engine_render STATIC
  ${CMAKE_CURRENT_LIST_DIR}/resource/Plist.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resource/BraceNotation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resource/Image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resource/ImageJpeg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resource/TextureCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/resource/SpriteFrameCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render/Renderer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render/SoftwareRasterizer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render/Texture2D.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render/TrueTypeFont.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/SpriteFrame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/Sprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/Label.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/Scale9Sprite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/RenderTexture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/scene/SpriteBatchNode.cpp
)
target_include_directories(engine_render PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(engine_render PUBLIC engine_core engine_base
  PRIVATE PNG::PNG JPEG::JPEG ZLIB::ZLIB Freetype::Freetype game_warnings)
