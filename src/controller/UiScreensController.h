#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "controller/AppLayer.h"
#include "mvc/SingleViewController.h"

class AppModel;
class ScreensModel;

// The menu layer: owns the eight menu screens, shows one at a time, and decides which screen
// comes next. The screens only report what the pupil chose; each operation stores the choice
// and moves on, passing over screens whose question the current saved game already answered.
class UiScreensController : public SingleViewController, public AppLayer {
  public:
    UiScreensController();
    ~UiScreensController() override;

    // The menu layer of the application model, or null when none is installed.
    static UiScreensController* instance();

    // Registers the screens and opens the entry screen. Once.
    void init() override;

    void entryScreen();
    void newUser(const std::string& name = "", bool submitted = false);
    void loadUser(const std::string& name = "", bool submitted = false);
    void selectSubGame(int32_t index = -1);
    void newSubGame(int32_t topicId = -1);
    void deleteSubGame(int32_t index);
    void selectLevel(const std::optional<std::vector<int32_t>>& levels = std::nullopt);
    void selectDifficulty(int32_t difficulty = 0);
    void selectMission(int32_t index = -1);
    // The review of the saved game at index (the current one for -1), from the screen shown
    // now, to which reviewBack() returns.
    void review(int32_t index = -1);
    void reviewBack();
    // A practice mission of the current saved game's topic, favouring its missed facts; the
    // objective choice first when none is chosen.
    void practise();

    bool active() const override { return _active; }
    void setActive(bool active) override;
    // Shows the current screen afresh (its show step rebuilds it from the models).
    void refresh();

    void afterChangeEvent(BaseModel* model, const std::string& key) override;

  private:
    AppModel* _appModel = nullptr;
    ScreensModel* _screensModel = nullptr;
    bool _active = true;
    bool _initialised = false;
    std::string _reviewReturn;
};
