# game_net: the HTTP client (libcurl transfers on a queue worker or a thread per request,
# results handed to the main thread), the action table, and the observer subjects.
find_package(CURL REQUIRED)
add_library(game_net STATIC
  ${CMAKE_CURRENT_LIST_DIR}/net/HttpRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/net/CookieShare.cpp
  ${CMAKE_CURRENT_LIST_DIR}/net/CurlTransfer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/net/TransferThreads.cpp
  ${CMAKE_CURRENT_LIST_DIR}/net/HttpClientCore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/net/HttpClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/net/ActionTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/net/NetworkObserver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/net/Subject.cpp
)
target_include_directories(game_net PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(game_net PUBLIC game_common engine_core engine_base PRIVATE CURL::libcurl game_warnings)
