#pragma once
// The game's shared constants and globals: brick size and gaps, column count, shooting mode,
// life and dead lines, fall speeds, level base, the two colour sets, the roll-back flag, the
// chosen skill and the score constants. They live for the whole process; nothing resets them
// between games except the writers named beside each one. Main thread only.

#include "entity/BrickData.h"

#include <vector>

namespace Constant {

// Brick width and height in points; the playing scene and the skill shop resize them to fit
// the window, keeping the 140 : 80 proportion.
extern float BRICKWIDTH;
extern float BRICKHEIGHT;
// Margin left of column 0 (and right of the last column), gap between columns, gap between rows.
extern float EDGE_WIDTH;
extern float GAP_WIDTH;
extern float GAP_HEIGHT;

// Number of columns; 4 once the playing scene or the skill shop opens.
extern int INIT_COL;
// Shooting mode; the playing scene sets 1 (the player taps a column).
extern int OPERATION_TYPE;

// The life line: rows below it start empty and the grid is pulled down fast to it. 0 until a
// game starts, then two thirds of the visible height; it creeps down during play.
extern float LIFE_LINE_PY;
// The dead line: a brick whose bottom reaches it ends the game.
extern float DEAL_LINE_PY;
// Height of the energy bar strip at the bottom of the screen.
extern float ENERGY_BAY_HEIGHT;

// Current sinking speed and the current stage's sinking speed, in points per second.
extern float FALL_SPEED;
extern float FALL_SPEED_DEFAULT;
// Level base of the current game, a multiple of 1000 chosen at game start.
extern int BASE_LEVEL;

// Colours that new grid bricks may take, and colours of the player's shoot brick.
extern std::vector<BrickData::ColorType> COLOR_SYSTEM_VECTOR;
extern std::vector<BrickData::ColorType> COLOR_PLAYER_VECTOR;

// Extra cells a random cell cancels.
inline constexpr int RANDOM_CANCELL_COUNT = 5;
// Points per cancelled cell at the start of a chain, and their rise per cancellation step.
inline constexpr int BASE_SCORE_DEFAULT = 0;
inline constexpr int BASE_SCORE_SPEED_DEFAULT = 10;

// The grid is being rolled back up after a continue.
extern bool isRollBack;
// Skill type chosen for the game (SkillManager::SkillType as a number), -1 before a choice.
extern int sType;
// The player logged in through Facebook.
extern bool isFaceBookLogin;

} // namespace Constant
