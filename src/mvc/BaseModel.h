#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mvc/IModelListener.h"

// An observable piece of state. A model stores its new state, then calls changed(key); every
// subscriber hears about it synchronously, in subscription order. Subscribers are not owned.
class BaseModel {
  public:
    virtual ~BaseModel() = default;

    void changed(const std::string& key = "");
    void suscribe(IModelListener* listener);
    void unsuscribe(IModelListener* listener);

    int32_t suscribersCount() const { return _suscribersCount; }
    bool isSuscribed(const IModelListener* listener) const;

  private:
    int32_t _suscribersCount = 0;
    std::vector<IModelListener*> _suscribers;
    // The copies of the list that changed() walks, one per depth of nested notifications,
    // kept to be refilled: once each depth has been reached, notifying allocates nothing.
    std::vector<std::unique_ptr<std::vector<IModelListener*>>> _snapshots;
    size_t _depth = 0;
};
