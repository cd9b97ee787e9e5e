#pragma once

#include <vector>

namespace eng {

class Juggler;

// Something the animation clock advances.
class Animatable {
  public:
    Animatable() = default;
    Animatable(const Animatable&) = delete;
    Animatable& operator=(const Animatable&) = delete;
    // Leaves its juggler, so a destroyed animation is never advanced.
    virtual ~Animatable();

    virtual void advanceTime(float seconds) = 0;
    Juggler* juggler() const { return _juggler; }

  private:
    friend class Juggler;
    Juggler* _juggler = nullptr;
};

// An animation clock: advances its animatables (non-owning) by the time it is given. An
// animatable is on at most one juggler. Adding or removing (or destroying) animatables from
// inside an advance is safe: removed ones are not advanced any more, added ones start with
// the next advance.
class Juggler {
  public:
    Juggler() = default;
    Juggler(const Juggler&) = delete;
    Juggler& operator=(const Juggler&) = delete;
    ~Juggler();

    // The clock the host advances every frame: the current run's (see StageServices, which
    // defines these two); a call with none stops the program with a message.
    static Juggler& main();
    // The same, null when there is none.
    static Juggler* current();

    void add(Animatable* a);  // moves it from another juggler if needed
    void remove(Animatable* a);
    bool contains(const Animatable* a) const;
    void clear();
    int size() const;

    void advanceTime(float seconds);
    double elapsedTime() const { return _elapsed; }

  private:
    std::vector<Animatable*> _objects;  // removed entries become null until compacted
    int _depth = 0;                     // nested advances in progress
    double _elapsed = 0;
};

}  // namespace eng
