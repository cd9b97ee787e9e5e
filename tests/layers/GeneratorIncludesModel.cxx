// A topic generator that reaches up into the models: must not build.
#include "model/GameModel.h"
#include "subgameslogic/AdditionLogic.h"
