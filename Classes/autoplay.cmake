# game_autoplay: games played without a finger, and the recording of every game. The replay
# file and its recorder, the recording the application keeps of every game, the score checker
# that plays a replay again, the frame clock and the game session that drives frames, the bot,
# and the hash of a game's state, for the game itself, the tests, the benchmarks, the game
# server's checker and the desktop game's demo and replay modes.
game_library(NAME game_autoplay)
# A recording names the game that made it.
target_compile_definitions(game_autoplay PRIVATE GAME_VERSION_NAME="${PROJECT_VERSION}")
