// An engine file outside sdl/ that reaches into the desktop backend: must not build.
#include "engine/display/DisplayObject.h"
#include "engine/platform/sdl/SdlHost.h"
