// Mission play that reaches up into a screen's view: must not build.
#include "game/Game.h"
#include "views/AppView.h"
