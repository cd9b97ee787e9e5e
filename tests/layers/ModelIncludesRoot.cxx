// A model that names a controller from the repository's root: must not build.
#include "model/AppModel.h"
#include "src/controller/AppLayer.h"
