// The control: a play file with its own layer's headers and those below builds, so the checks
// that must fail fail for the include alone.
#include "engine/display/DisplayObject.h"
#include "game/Game.h"
#include "model/AppModel.h"
#include "subgameslogic/AdditionLogic.h"
#include "views/KVBaseView.h"
