#pragma once

#include <string>

class BaseModel;

// Receives a model's change announcements: every listener gets its before call before any
// listener gets its after call. Reactions belong in afterChangeEvent.
class IModelListener {
  public:
    virtual ~IModelListener() = default;
    virtual void beforeChangeEvent(BaseModel* model, const std::string& key) = 0;
    virtual void afterChangeEvent(BaseModel* model, const std::string& key) = 0;
};
