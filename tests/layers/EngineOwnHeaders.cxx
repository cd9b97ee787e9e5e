// The control: an engine file with the engine's own headers and its helpers' builds, so the
// checks that must fail fail for the include alone.
#include "engine/controls/Button.h"
#include "engine/display/DisplayObject.h"
#include "engine/platform/Host.h"
#include "engine/platform/Random.h"
#include "engine/util/Log.h"
