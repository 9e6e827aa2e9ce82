# game_social: Facebook (the calls into the host activity's Facebook methods and the manager
# that reads their results into the game-server client's user records) and the game's answer
# to what the game-server client asks of the phone.
game_library(NAME game_social)
