// The control: a model file with its own layer's headers, the generators' and the engine's
// builds, so the checks that must fail fail for the include alone.
#include "engine/display/DisplayObject.h"
#include "general/Settings.h"
#include "model/AppModel.h"
#include "subgameslogic/AdditionLogic.h"
#include "util/NumberHelpers.h"
