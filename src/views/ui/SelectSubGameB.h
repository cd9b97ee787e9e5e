#pragma once

#include <string>
#include <vector>

#include "ui/DataButton.h"
#include "views/ui/ScreenView.h"

class SubGame;
class SubGameGroup;

// The topics for a new saved game, in two columns; a group of topics opens as its own list
// with a " Back " button.
class SelectSubGameB : public ScreenView {
  public:
    // A back button carries this.
    static constexpr int32_t BACK = -1;

    void init() override;

    // The buttons of the list on screen, in order.
    const std::vector<DataButton*>& shownButtons() const { return _shown; }
    eng::DisplayObjectContainer& holder() const { return *_holder; }

  private:
    struct Entry {
        std::string name;
        std::any data;
    };
    void listRegistry();
    void listGroup(SubGameGroup& group);
    void list(const std::vector<Entry>& entries, bool withBack);
    void pressed(DataButton& button);
    DataButton* takeButton();

    eng::DisplayObjectContainer* _holder = nullptr;
    std::vector<DataButton*> _shown;
    // Idle buttons, out of the holder.
    std::vector<std::unique_ptr<eng::DisplayObject>> _pool;
};
