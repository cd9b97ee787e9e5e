#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "engine/platform/Random.h"

// Replaces the uniform source by a fixed script (repeated when it runs out) for one test scope,
// and restores the default source afterwards.
class ScriptedUniform {
  public:
    explicit ScriptedUniform(std::vector<double> script) : _script(std::move(script)) {
        eng::setUniformSource([this] {
            const double r = _script[_next % _script.size()];
            ++_next;
            return r;
        });
    }
    ~ScriptedUniform() { eng::setUniformSource({}); }
    ScriptedUniform(const ScriptedUniform&) = delete;
    ScriptedUniform& operator=(const ScriptedUniform&) = delete;

    std::size_t draws() const { return _next; }

  private:
    std::vector<double> _script;
    std::size_t _next = 0;
};
