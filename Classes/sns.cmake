# game_sns: the game-server client: the network manager with its request list and download
# subject, the requests, the actions and the reader of their answers, the user records and
# their scrambled cache file, the rank cache, the host seam and the host's native exports.
# Only the JNI header is needed (the exports' types); Debian's JDK provides it.
file(GLOB game_jdk_includes /usr/lib/jvm/*/include)
find_path(GAME_JNI_INCLUDE jni.h HINTS $ENV{JAVA_HOME}/include ${game_jdk_includes} REQUIRED)
find_path(GAME_JNI_MD_INCLUDE jni_md.h HINTS ${GAME_JNI_INCLUDE}/linux REQUIRED)
game_library(NAME game_sns)
target_include_directories(game_sns PUBLIC ${GAME_JNI_INCLUDE} ${GAME_JNI_MD_INCLUDE})
# The replays that prove the best scores travel compressed.
find_package(ZLIB REQUIRED)
target_link_libraries(game_sns PRIVATE ZLIB::ZLIB)

# game_gif: downloaded GIF pictures rewritten in place as PNG.
# The GIF reader itself lives in the engine (the server reads uploads with it too).
game_library(NAME game_gif)
