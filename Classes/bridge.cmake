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
# desktop JVM test loads it). Every exported function must be in it, so the bridge and the
# game-server client (the utility and feedback exports) go in whole, not only the parts
# something inside the library calls.
game_library(NAME game_native SHARED WHOLE game_bridge game_sns)
