// Mission play that reaches up into the controllers: must not build.
#include "controller/AppController.h"
#include "game/Game.h"
