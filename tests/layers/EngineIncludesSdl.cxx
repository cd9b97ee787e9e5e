// An engine file outside the backends' sdl/ folders that uses SDL itself: must not build.
#include <SDL.h>

#include "engine/display/DisplayObject.h"
