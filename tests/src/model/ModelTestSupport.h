#pragma once

#include <functional>
#include <string>
#include <vector>

#include "mvc/BaseModel.h"
#include "mvc/IModelListener.h"

namespace testsupport {

// Records the keys a model announces, and lets a test look at the world from inside the
// after call.
struct KeyRecorder : IModelListener {
    std::vector<std::string> keys;
    std::function<void(const std::string&)> onAfter;

    void beforeChangeEvent(BaseModel*, const std::string&) override {}
    void afterChangeEvent(BaseModel*, const std::string& key) override {
        keys.push_back(key);
        if (onAfter) {
            onAfter(key);
        }
    }
};

// Subscribes a recorder for the lifetime of the guard.
class Listening {
  public:
    Listening(BaseModel& model, KeyRecorder& recorder) : _model(model), _recorder(recorder) {
        _model.suscribe(&_recorder);
    }
    ~Listening() { _model.unsuscribe(&_recorder); }
    Listening(const Listening&) = delete;
    Listening& operator=(const Listening&) = delete;

  private:
    BaseModel& _model;
    KeyRecorder& _recorder;
};

}  // namespace testsupport
