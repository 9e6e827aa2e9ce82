# game_autoplay: games played without a finger. The replay file and its recorder, the frame
# clock and the game session that drives frames, the bot, and the hash of a game's state, for
# the tests, the benchmarks and the desktop game's demo and replay modes.
game_library(NAME game_autoplay)
