// An engine file that reaches into the game: must not build.
#include "engine/display/DisplayObject.h"
#include "model/AppModel.h"
