/*
 * Passes each time step to a list of non-owned animatables, each of which points back to the
 * juggler it is on. Adding, removing and clearing update both sides, so either may be destroyed
 * first. While an advance runs, removal leaves a null slot instead of shifting the list.
 */
#include "engine/display/Juggler.h"

#include <algorithm>

#include "engine/controls/StageServices.h"
#include "engine/util/Log.h"

namespace eng {

Animatable::~Animatable() {
    if (_juggler)
        _juggler->remove(this);
}

Juggler::~Juggler() {
    clear();
}

Juggler& Juggler::main() {
    StageServices* services = currentStageServices();
    if (!services) {
        log::fatal("Juggler::main() used with no run of the program alive");
    }
    return services->juggler();
}

Juggler* Juggler::current() {
    StageServices* services = currentStageServices();
    return services ? &services->juggler() : nullptr;
}

void Juggler::add(Animatable* a) {
    if (!a || a->_juggler == this)
        return;
    if (a->_juggler)
        a->_juggler->remove(a);
    a->_juggler = this;
    _objects.push_back(a);
}

void Juggler::remove(Animatable* a) {
    if (!a || a->_juggler != this)
        return;
    a->_juggler = nullptr;
    auto it = std::find(_objects.begin(), _objects.end(), a);
    if (it == _objects.end())
        return;
    if (_depth > 0)
        *it = nullptr;  // compacted once the advance is over
    else
        _objects.erase(it);
}

bool Juggler::contains(const Animatable* a) const {
    return a && a->_juggler == this;
}

void Juggler::clear() {
    for (Animatable*& a : _objects) {
        if (a)
            a->_juggler = nullptr;
        if (_depth > 0)
            a = nullptr;
    }
    if (_depth == 0)
        _objects.clear();
}

// Slots emptied during an advance are not counted.
int Juggler::size() const {
    return int(std::count_if(_objects.begin(), _objects.end(), [](auto* a) { return a; }));
}

void Juggler::advanceTime(float seconds) {
    if (seconds <= 0)
        return;
    _elapsed += seconds;
    ++_depth;
    // Only the animatables present when the advance starts take part in it.
    size_t n = _objects.size();
    // Goes by index because an add() from inside a callback may move the vector's storage.
    for (size_t i = 0; i < n; ++i) {
        if (Animatable* a = _objects[i])
            a->advanceTime(seconds);
    }
    --_depth;
    // Only the outermost advance compacts; after a nested one, the outer loop still relies on its
    // indices and on n.
    if (_depth == 0)
        std::erase(_objects, nullptr);
}

}  // namespace eng
