# game_player: the player's lasting data (UserDataManager) and the settings store with the
# advert state (ConfigureReader), both on the engine's key-value store.
game_library(NAME game_player)
