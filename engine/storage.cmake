# engine_storage: the persistent key-value store (SQLite in WAL mode in the writable directory).
find_package(SQLite3 REQUIRED)
add_library(engine_storage STATIC
  ${CMAKE_CURRENT_LIST_DIR}/storage/StoredValue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/storage/KeyValueStore.cpp
)
target_link_libraries(engine_storage PUBLIC engine_base PRIVATE SQLite::SQLite3 game_warnings)
