#pragma once

#include <string>
#include <vector>

#include "ui/DataButton.h"
#include "views/ui/ScreenView.h"

// A list to choose from, six to a page: the progress files or sets found in the usual folders
// (the given folder, Desktop, Documents, Downloads, home, USB sticks), or, to save progress, the
// folders themselves; or the device's players, for the teacher to delete one.
class FilesScreen : public ScreenView {
  public:
    static constexpr int PER_PAGE = 6;

    void init() override;
    void show(const std::any& data = {}) override;

    const std::vector<DataButton*>& entryButtons() const { return _buttons; }
    eng::Label& title() const { return *_title; }
    eng::Button& backButton() const { return *_back; }

  private:
    void redraw(int change);

    struct Entry {
        std::string label;
        std::string path;
    };
    std::vector<Entry> _entries;
    std::vector<DataButton*> _buttons;
    eng::Label* _title = nullptr;
    eng::Button* _left = nullptr;
    eng::Button* _right = nullptr;
    eng::Label* _pageLabel = nullptr;
    eng::Button* _back = nullptr;
    int _page = 0;
};
