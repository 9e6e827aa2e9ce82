# game_state: the game state, which holds every single instance of the game in a fixed order
# (below every library that has one).
game_library(NAME game_state)

# game_common: the game's free helpers (Base64, encoded integers, time, trimming typed text),
# used everywhere.
game_library(NAME game_common)

# game_tables: the table reader (namespace CT), the game's four configuration tables and their
# holder GameDataManager.
game_library(NAME game_tables)
