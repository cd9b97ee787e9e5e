#pragma once

#include <vector>

#include "model/PlayerModel.h"
#include "ui/DataButton.h"
#include "views/ui/ScreenView.h"

// The existing players, five to a page, with arrows and a page label; the page is kept between
// visits.
class SelectUser : public ScreenView {
  public:
    static constexpr int PER_PAGE = 5;

    void init() override;
    void show(const std::any& data = {}) override;

    int page() const { return _page; }
    const std::vector<DataButton*>& playerButtons() const { return _buttons; }
    eng::Button& leftArrow() const { return *_left; }
    eng::Button& rightArrow() const { return *_right; }
    eng::Label& pageLabel() const { return *_pageLabel; }
    eng::Button& cancelButton() const { return *_cancel; }

  private:
    void redraw(int change);
    void setPageText(const std::string& text);

    std::vector<DataButton*> _buttons;
    eng::Button* _left = nullptr;
    eng::Button* _right = nullptr;
    eng::Label* _pageLabel = nullptr;
    eng::Button* _cancel = nullptr;
    int _page = 0;
    std::vector<PlayerListEntry> _players;
};
