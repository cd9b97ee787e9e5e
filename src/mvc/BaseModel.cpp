/*
 * Announces a change in two passes over a copy of the subscriber list taken when the announcement
 * starts. The copy fixes the order of the calls, while the live list, asked again before each
 * call, decides who still hears. A listener that subscribes during an announcement is therefore
 * first called by the next one, which may be nested.
 */
#include "mvc/BaseModel.h"

#include <algorithm>

void BaseModel::changed(const std::string& key) {
    // Both passes walk a copy, so listeners may subscribe or unsubscribe while being called
    // (notifications nest); a listener that left the list is not called again.
    if (_snapshots.size() <= _depth) {
        _snapshots.push_back(std::make_unique<std::vector<IModelListener*>>());
    }
    // This reference survives a nested call that grows _snapshots, because each list sits behind
    // its own unique_ptr.
    std::vector<IModelListener*>& snapshot = *_snapshots[_depth];
    snapshot = _suscribers;
    // The destructor restores the depth even when a listener throws.
    struct Nested {
        size_t& depth;
        explicit Nested(size_t& d) : depth(d) { ++depth; }
        ~Nested() { --depth; }
    } nested{_depth};
    for (IModelListener* listener : snapshot) {
        if (isSuscribed(listener)) {
            listener->beforeChangeEvent(this, key);
        }
    }
    for (IModelListener* listener : snapshot) {
        if (isSuscribed(listener)) {
            listener->afterChangeEvent(this, key);
        }
    }
}

void BaseModel::suscribe(IModelListener* listener) {
    if (listener == nullptr || isSuscribed(listener)) {
        return;
    }
    _suscribers.push_back(listener);
    _suscribersCount = static_cast<int32_t>(_suscribers.size());
}

void BaseModel::unsuscribe(IModelListener* listener) {
    auto it = std::find(_suscribers.begin(), _suscribers.end(), listener);
    if (it == _suscribers.end()) {
        return;
    }
    _suscribers.erase(it);
    _suscribersCount = static_cast<int32_t>(_suscribers.size());
}

bool BaseModel::isSuscribed(const IModelListener* listener) const {
    return std::find(_suscribers.begin(), _suscribers.end(), listener) != _suscribers.end();
}
