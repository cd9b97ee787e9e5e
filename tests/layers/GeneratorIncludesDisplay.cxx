// A topic generator that reaches into the engine's display: must not build.
#include "engine/display/DisplayObject.h"
#include "subgameslogic/AdditionLogic.h"
