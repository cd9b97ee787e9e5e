#include "game/PlayEnvironment.h"

PlayEnvironment& PlayEnvironment::instance() {
    static PlayEnvironment environment;
    return environment;
}
