# game_rules: the brick grid and its rules (cells, matching and chains, skills, score and
# combo), with the outlet through which they reach layers, sounds, tables and player data.
game_library(NAME game_rules)
