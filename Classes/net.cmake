# game_net: the HTTP client (libcurl transfers on a queue worker or a thread per request,
# results handed to the main thread), the action table, and the observer subjects.
find_package(CURL REQUIRED)
game_library(NAME game_net PRIVATE_LIBS CURL::libcurl)
