#pragma once

#include <memory>
#include <utility>

// One member of a run of the program: owns its object and enters it in the run's table
// (RunMembers), where the accessors find it, from its making until it goes. A run declares its
// members in the order they are made, so the language destroys them in reverse; nothing is torn
// down by hand.
//
// Most members leave the table before their object is destroyed, so nothing reaches an object
// while it goes. The stage's services stay entered while they go (KeptWhileDestroyed): the
// controls they destroy still leave the focus manager.
enum class RunEntry { ClearedFirst, KeptWhileDestroyed };

template <class T, RunEntry WHEN = RunEntry::ClearedFirst>
class RunMember {
  public:
    // object: made by the run (the models' constructors are the run's alone).
    RunMember(T*& entry, std::unique_ptr<T> object) : _object(std::move(object)), _entry(entry) {
        _entry = _object.get();
    }
    ~RunMember() {
        if constexpr (WHEN == RunEntry::KeptWhileDestroyed) {
            _object.reset();
        }
        _entry = nullptr;
    }
    RunMember(const RunMember&) = delete;
    RunMember& operator=(const RunMember&) = delete;

    T& operator*() const { return *_object; }
    T* operator->() const { return _object.get(); }

  private:
    std::unique_ptr<T> _object;
    T*& _entry;
};
