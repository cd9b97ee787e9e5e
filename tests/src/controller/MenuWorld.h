#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Main.h"
#include "controller/AppLayer.h"
#include "controller/MenuDialogs.h"
#include "controller/UiButtonsController.h"
#include "controller/UiScreensController.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "mvc/IModelListener.h"
#include "subgameslogic/BaseSublevelLogic.h"
#include "subgameslogic/Level.h"

namespace menutest {

// A topic's objectives for the menus: ids 1..count, level i tagged with year (i + 1) / 2
// (level 3 also with year 3 and 4 together), optionally spread over tabs.
class MenuTopicLogic : public BaseSublevelLogic {
  public:
    MenuTopicLogic(int count, int columns, bool years, std::optional<int> tabs = std::nullopt);
    std::vector<std::unique_ptr<Level>> getLevels() override;

  private:
    int _count;
    int _tabCount;
};

// The generators the menus are tried with: the real ones of addition, subtraction,
// multiplication and division, and MenuTopicLogic for Roman numerals (one level, 6 of them),
// multiples and factors (minimum 2, 5 levels, year buttons 1 to 4) and simplifying fractions (two
// tabs).
void registerTopics();

// Records what the screens ask of the dialogs.
struct FakeDialogs : MenuDialogs {
    void showSettings(bool startForm) override {
        calls.push_back(startForm ? "settings start" : "settings");
    }
    void showHelp() override { calls.push_back("help"); }
    void showHighScores(int32_t mission) override {
        calls.push_back("high scores " + std::to_string(mission));
    }
    std::vector<std::string> calls;
};

// The game layer as far as the menus meet it: a saved game made current sets the topic and its
// missions; switching on records the mission and starts preparing it.
struct FakeGame : eng::DisplayObjectContainer, AppLayer, IModelListener {
    ~FakeGame() override;
    void init() override;
    bool active() const override { return isActive; }
    void setActive(bool active) override;
    void beforeChangeEvent(BaseModel*, const std::string&) override {}
    void afterChangeEvent(BaseModel* model, const std::string& key) override;

    bool isActive = false;
    std::vector<int32_t> missionsStarted;
};

// The whole game on the headless host with the real data folder, the real menu layers, a fake
// game layer and fake dialogs; driven by touches at the real buttons' places.
class MenuWorld {
  public:
    struct Options {
        eng::WindowSize window{425, 320};
        bool web = false;
        bool test = false;  // the test missions files
        std::string makerHost;
        // The real game layer instead of the fake one.
        bool realGame = false;
    };

    MenuWorld();
    explicit MenuWorld(Options options);
    ~MenuWorld();

    // Steps until the layers are up; false when loading failed.
    bool start();

    UiScreensController& screens() const;
    UiButtonsController& topBar() const;
    template <class V>
    V& view(const std::string& id) const {
        return *dynamic_cast<V*>(screens().getView(id));
    }
    std::string screen() const;
    int32_t status() const;

    // A touch that begins and ends at the centre of the object, as the pupil would give it;
    // false (with a message) when something else is hit there.
    bool tap(const eng::DisplayObject& target);
    void type(const std::string& text);
    // Presses a button of the open message box by its label.
    bool answerAlert(const std::string& label);
    bool alertOpen() const;

    void step(int frames = 1) { host->step(frames); }
    bool capture(const std::string& name);

    std::unique_ptr<eng::HeadlessHost> host;
    std::unique_ptr<Main> main;
    FakeGame* game = nullptr;  // null with the real game layer
    FakeDialogs dialogs;
    std::string lastTapError;
};

}  // namespace menutest
