// A model that reaches up into mission play: must not build.
#include "game/Game.h"
#include "model/AppModel.h"
