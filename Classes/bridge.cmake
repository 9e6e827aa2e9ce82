# game_bridge: the calls into the Java host (NativeUtils, the call helpers, the analytics
# bridge and UmengUtil), the functions the host calls back (exported under their JNI names)
# and the JNI backend of the Java host. The desktop host (host/) is the other backend.
# The JNI headers come from the JDK that also compiles the JVM test's Java classes: the one
# whose javac is on the path, unless JAVA_HOME names another.
find_package(Java 17 REQUIRED COMPONENTS Runtime Development)
if(NOT DEFINED ENV{JAVA_HOME})
  file(REAL_PATH ${Java_JAVAC_EXECUTABLE} game_javac)
  get_filename_component(game_java_home ${game_javac} DIRECTORY)
  get_filename_component(game_java_home ${game_java_home} DIRECTORY)
  set(ENV{JAVA_HOME} ${game_java_home})
endif()
find_package(JNI REQUIRED)

# game_jni_text: texts across JNI (UTF-8 to and from Java's UTF-16), for every export.
game_library(NAME game_jni_text)
target_include_directories(game_jni_text PUBLIC ${JNI_INCLUDE_DIRS})

game_library(NAME game_bridge)
target_include_directories(game_bridge PUBLIC ${JNI_INCLUDE_DIRS})

# game_native: the game's native library as the phone app's Java side loads it (and as the
# desktop JVM tests load it): the whole game. The load hook makes the application object; the
# GL view's natives drive the engine's phone platform. Every game library goes in whole, so
# every exported function is in it and the JVM tests' helper libraries, which link only this
# library, find the game's code here instead of holding copies of its state; so do the
# engine's drawing libraries (the tests compare the surface with the rasteriser's picture).
add_library(game_native SHARED ${GAME_LAYER_SOURCES_game_native})
target_include_directories(game_native PRIVATE ${CMAKE_CURRENT_LIST_DIR})
set(game_native_whole game_state game_common game_tables game_player game_rules game_jni_text game_bridge
  game_net game_gif game_sns game_social game_effects game_scene game_autoplay game_app engine_render
  engine_resource engine_platform_gles engine_platform_android)
# Whole archives by their files: the libraries also reach the link as the others' dependencies,
# which CMake's whole-archive link feature refuses.
set(game_native_archives)
foreach(library ${game_native_whole})
  list(APPEND game_native_archives $<TARGET_FILE:${library}>)
endforeach()
target_link_libraries(game_native PRIVATE -Wl,--whole-archive ${game_native_archives} -Wl,--no-whole-archive
  ${game_native_whole} game_warnings)
# On the phone the engine's log lines go to the system log (liblog).
if(ANDROID)
  target_link_libraries(game_native PRIVATE log)
endif()
# Nothing may stay unresolved until the phone loads it.
target_link_options(game_native PRIVATE -Wl,--no-undefined)
