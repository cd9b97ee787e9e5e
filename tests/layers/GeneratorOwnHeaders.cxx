// The control: a generator file with its own layer's headers and the random source builds.
#include "engine/platform/Random.h"
#include "mvc/BaseModel.h"
#include "subgameslogic/AdditionLogic.h"
#include "util/RandomHelpers.h"
