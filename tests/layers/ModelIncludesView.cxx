// A model that reaches up into the views: must not build.
#include "model/Assets.h"
#include "views/AppView.h"
