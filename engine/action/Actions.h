#pragma once
// Every action of the engine in one include, for game code that builds animations.

#include "engine/core/Action.h"
#include "engine/action/ActionBlink.h"
#include "engine/action/ActionCallFunc.h"
#include "engine/action/ActionEase.h"
#include "engine/action/ActionFade.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/core/ActionManager.h"
#include "engine/action/ActionMove.h"
#include "engine/action/ActionRepeat.h"
#include "engine/action/ActionRotate.h"
#include "engine/action/ActionScale.h"
#include "engine/action/ActionSequence.h"
#include "engine/action/ActionSpawn.h"
