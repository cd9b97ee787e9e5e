#pragma once

#include <string>
#include <vector>

#include "engine/display/ColorRect.h"
#include "ui/DataButton.h"
#include "views/ui/ScreenView.h"

// The class list's names as large buttons, twelve to a page, each with its own colour and
// picture so that a pupil who cannot yet read finds their own; "new player" below unless the
// list is locked.
class ClassNamesScreen : public ScreenView {
  public:
    static constexpr int COLUMNS = 3;
    static constexpr int ROWS = 4;
    static constexpr int PER_PAGE = COLUMNS * ROWS;

    void init() override;
    void show(const std::any& data = {}) override;

    const std::vector<DataButton*>& nameButtons() const { return _buttons; }
    const std::vector<DataButton*>& pictureButtons() const { return _faces; }
    eng::Button& newPlayerButton() const { return *_newPlayer; }
    eng::Button& cancelButton() const { return *_cancel; }

  private:
    void redraw(int change);

    struct Tile {
        DataButton* button;
        eng::ColorRect* swatch;
        eng::DisplayObjectContainer* picture;
    };
    std::vector<Tile> _tiles;
    std::vector<DataButton*> _buttons;
    std::vector<DataButton*> _faces;  // the pictures' buttons, beside the names
    eng::Button* _left = nullptr;
    eng::Button* _right = nullptr;
    eng::Label* _pageLabel = nullptr;
    eng::Button* _newPlayer = nullptr;
    eng::Button* _cancel = nullptr;
    int _page = 0;
};
