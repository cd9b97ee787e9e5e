#pragma once

#include <string>

#include "engine/controls/Button.h"
#include "views/KVBaseView.h"

class GameModel;
class UserSettingsModel;
class WorkedLineView;

// Reading the question aloud, for pupils who read below their maths level or not yet: a
// speaker button beside the question panel (and the R key, through the game model) reads the
// question, or the worked line while one is on show; with "read each question" every new
// question is read by itself. Shown only while the pupil's read-aloud switch is on; what is
// read is the question in a teacher's words (spokenText), never its signs.
class ReadAloudButton : public KVBaseView {
  public:
    static constexpr float SIZE = 26;
    static constexpr float GAP = 4;

    ~ReadAloudButton() override;

    void init() override;
    // Beside the panel's left edge, level with its middle.
    void placeBeside(const eng::DisplayObject& questionPanel);
    // The worked line whose text is read while it shows (not owned).
    void setWorkedLine(const WorkedLineView* workedLine) { _workedLine = workedLine; }

    void afterChangeEvent(BaseModel* model, const std::string& key) override;

    // Reads the worked line on show, else the current question; nothing while switched off.
    void readNow();
    eng::Button& button() const { return *_button; }

  private:
    void speakShown(const std::string& shown);
    void refreshShown();

    GameModel* _gameModel = nullptr;
    UserSettingsModel* _settings = nullptr;
    const WorkedLineView* _workedLine = nullptr;
    eng::Button* _button = nullptr;
};
