#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/controls/Button.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/geom/Geom.h"

class Game;
class GameController;

namespace e2e {

class GameSession;

// A pupil at the real program: looks at what is on the screen, touches buttons where they are
// drawn (in window pixels, as a finger would), types on the keyboard, and plays missions by
// reading the question and throwing at a crystal that answers it (or, to lose, at one that
// does not). Every failure to find or hit something leaves a message in lastError.
class Pupil {
  public:
    explicit Pupil(GameSession& session) : _session(session) {}

    // Every shown node of type T on the stage, in drawing order (the last is on top).
    template <class T>
    std::vector<T*> shown() const {
        std::vector<T*> found;
        walk([&](eng::DisplayObject& node) {
            if (auto* t = dynamic_cast<T*>(&node)) {
                found.push_back(t);
            }
        });
        return found;
    }
    template <class T>
    T* top() const {
        std::vector<T*> all = shown<T>();
        return all.empty() ? nullptr : all.back();
    }

    // The topmost shown button whose label, without surrounding blanks, is `label`.
    eng::Button* button(const std::string& label) const;
    // The labels of every shown button (for messages).
    std::vector<std::string> buttonLabels() const;

    // A touch down and up at the centre of the object; false (with a message) when the object
    // is not the one drawn there.
    bool tap(const eng::DisplayObject& target);
    // The same at the button of that label.
    bool tap(const std::string& label);
    // Text typed on the keyboard into the focused field.
    void type(const std::string& text);
    void pressEnter();

    // From the entry screen to a running first mission, by taps alone: a new player of that
    // name, the topic of that label, its first year group's objectives, "easy", the first
    // mission. The caret is left to blink a second while the name is in the field. False (with
    // lastError) at the first step that could not be taken.
    bool startFirstMission(const std::string& player, const std::string& topic);

    // Mission play. The game under the game layer, or null.
    Game* game() const;
    GameController* gameLayer() const;
    // Steps until the mission runs (after its banner); false when it did not start.
    bool waitForMissionStart(int frames = 900);
    // Steps until the next throw may be made; false when the mission ended first.
    bool waitForTurn(int frames);
    // Plays the running mission to its end, aiming at right answers; false when it did not
    // end within maxThrows throws.
    bool playToWin(int maxThrows = 300);
    // Plays it to its end by throwing at wrong answers (or straight up) and letting the clock
    // run out.
    bool playToLose(int maxThrows = 300);
    // Throws once at a right answer; false when none was found (a throw up instead).
    bool throwRight();
    void throwWrong();
    // Throws at a point of the field (its own units).
    void throwAt(eng::Point field);
    // Whether the mission has ended, won or lost.
    static bool missionEnded();
    // Throws taken by the last playTo...().
    int throws() const { return _throws; }

    std::string lastError;

  private:
    void walk(const std::function<void(eng::DisplayObject&)>& visit) const;
    void throwUp();
    eng::Point toWindow(eng::Point stage) const;

    GameSession& _session;
    int _throws = 0;
};

}  // namespace e2e
