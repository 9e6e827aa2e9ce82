# game_sns: the game-server client: the network manager with its request list and download
# subject, the requests, the actions and the reader of their answers, the user records and
# their scrambled cache file, the rank cache, the host seam and the host's native exports.
# Only the JNI header is needed (the exports' types); Debian's JDK provides it.
file(GLOB game_jdk_includes /usr/lib/jvm/*/include)
find_path(GAME_JNI_INCLUDE jni.h HINTS $ENV{JAVA_HOME}/include ${game_jdk_includes} REQUIRED)
find_path(GAME_JNI_MD_INCLUDE jni_md.h HINTS ${GAME_JNI_INCLUDE}/linux REQUIRED)
add_library(game_sns STATIC
  ${CMAKE_CURRENT_LIST_DIR}/net/NetworkManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tavosns/SNSSettings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tavosns/SNSHost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tavosns/FormParams.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tavosns/SNSText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tavosns/JsonRead.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tavosns/Crypto.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tavosns/User.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tavosns/UserCacheFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tavosns/SNSRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tavosns/SNSBestScoreLink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tavosns/SNSManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tavosns/SNSManagerActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tavosns/SNSManagerReplies.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tavosns/SNSManagerFacebook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tavosns/SNSManagerRank.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tavosns/SNSManagerCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tavosns/SNSConfig.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tavosns/SNSExports.cpp
)
target_include_directories(game_sns PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_include_directories(game_sns PUBLIC ${GAME_JNI_INCLUDE} ${GAME_JNI_MD_INCLUDE})
target_link_libraries(game_sns PUBLIC game_net game_gif game_player game_jni_text engine_render engine_storage
  engine_core engine_base PRIVATE game_warnings)

# game_gif: downloaded GIF pictures rewritten in place as PNG.
add_library(game_gif STATIC ${CMAKE_CURRENT_LIST_DIR}/tavosns/GifToPng.cpp)
target_include_directories(game_gif PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(game_gif PUBLIC engine_resource engine_base PRIVATE game_warnings)
