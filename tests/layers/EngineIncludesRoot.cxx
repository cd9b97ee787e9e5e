// An engine file that names the game's header from the repository's root: must not build.
#include "engine/display/DisplayObject.h"
#include "src/model/AppModel.h"
