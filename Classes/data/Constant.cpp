/*
 * Gives the globals their values at process start; both colour sets start empty and INIT_COL at 0,
 * so code that draws from or divides by them must check first.
 */
#include "data/Constant.h"

namespace Constant {

float BRICKWIDTH = 140.0f;
float BRICKHEIGHT = 80.0f;
float EDGE_WIDTH = 10.0f;
float GAP_WIDTH = 10.0f;
float GAP_HEIGHT = 5.0f;

int INIT_COL = 0;
int OPERATION_TYPE = -1;

float LIFE_LINE_PY = 0.0f;
float DEAL_LINE_PY = 40.0f;
float ENERGY_BAY_HEIGHT = 20.0f;

float FALL_SPEED = 10.0f;
float FALL_SPEED_DEFAULT = 50.0f;
int BASE_LEVEL = 0;

std::vector<BrickData::ColorType> COLOR_SYSTEM_VECTOR;
std::vector<BrickData::ColorType> COLOR_PLAYER_VECTOR;

bool isRollBack = false;
int sType = -1;
bool isFaceBookLogin = false;

} // namespace Constant
