#pragma once
// The server path of every game-server action, appended to the base URL.

#include <string>

// The action's path, or an empty text for an action without one (0, 14, unknown ids).
std::string GetActionPath(int id);
