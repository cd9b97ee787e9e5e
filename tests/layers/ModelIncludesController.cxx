// A model that reaches up into the controllers: must not build.
#include "controller/AppLayer.h"
#include "model/AppModel.h"
