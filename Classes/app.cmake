# game_app: the application object, what the platform makes first. It sits above every other
# part of the game: it starts the tables, the settings store's host and the first scene.
game_library(NAME game_app)
