# game_effects: the sounds, particle bursts and frame animations of the scenes.
game_library(NAME game_effects)

# game_scene: every scene and layer of the game (playing scene and its layers, launch and
# welcome screens, skill shop, touch barrier, the base layer, the brick sprite, the newbie
# guide, the login layers and the rank board) and the scene manager. One library, because the
# scenes switch to one another through the scene manager.
game_library(NAME game_scene)
