# engine_audio: the audio player (music stream and effects with volumes), its SDL_mixer backend
# and the null backend that records what was played.
pkg_check_modules(ENGINE_AUDIO_SDL REQUIRED IMPORTED_TARGET SDL2_mixer sdl2)
add_library(engine_audio STATIC
  ${CMAKE_CURRENT_LIST_DIR}/audio/AudioEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio/NullAudioBackend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/audio/SdlMixerAudioBackend.cpp
)
target_include_directories(engine_audio PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(engine_audio PUBLIC engine_base PRIVATE PkgConfig::ENGINE_AUDIO_SDL game_warnings)
