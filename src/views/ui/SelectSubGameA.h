#pragma once

#include <string>
#include <vector>

#include "engine/controls/Alert.h"
#include "engine/controls/ToggleButton.h"
#include "views/ui/ScreenView.h"

// The current player's saved games, one row each (at most five): start a new one, or select a
// row and load or delete it.
class SelectSubGameA : public ScreenView {
  public:
    static constexpr int MAX_GAMES = 5;
    static constexpr float REVIEW_GAP = 8;
    static constexpr const char* LIMIT_MESSAGE =
        "You can only have 5 games active.\nTo play a new one please delete one of the old ones";
    static constexpr const char* DELETE_QUESTION = "Are you sure you want to delete this game?";

    void init() override;
    void show(const std::any& data = {}) override;

    // The row label of a saved game: "Addition (Levels: 1, 3)".
    static std::string rowLabel(const std::string& topicName,
                                const std::optional<std::vector<int32_t>>& levels);

    const std::vector<eng::ToggleButton*>& rows() const { return _rows; }
    // Rows currently listed (one per saved game).
    int listedRows() const;
    int selectedIndex() const;
    eng::Button& newButton() const { return *_new; }
    eng::Button& loadButton() const { return *_load; }
    eng::Button& deleteButton() const { return *_delete; }
    // The review of the selected saved game, shown with the two above.
    eng::Button& reviewButton() const { return *_review; }
    // The player's progress file, to take to another device (a corner, apart from the games).
    eng::Button& saveProgressButton() const { return *_saveProgress; }
    eng::Label& message() const { return *_message; }
    eng::DisplayObjectContainer& buttonBar() const { return *_bar; }

  private:
    void redraw();
    void rowTapped(eng::ToggleButton* row);
    void showActions(bool shown);
    void startNew();
    void askDelete();
    void openMessage(const std::string& message, std::vector<std::string> buttons,
                     std::function<void(int)> onClose);

    std::vector<eng::ToggleButton*> _rows;
    eng::DisplayObjectContainer* _holder = nullptr;
    eng::DisplayObjectContainer* _bar = nullptr;
    eng::Button* _new = nullptr;
    eng::Button* _load = nullptr;
    eng::Button* _delete = nullptr;
    eng::Button* _review = nullptr;
    eng::Button* _saveProgress = nullptr;
    eng::Label* _message = nullptr;
    eng::Alert* _alert = nullptr;
    // Rows not listed are parked here, out of the holder.
    std::vector<std::unique_ptr<eng::DisplayObject>> _parked;
};
