/*
 * Lets the pupil add or load a player, passing each press to the screen controller if there is
 * one. init creates the buttons and must run before show, which asks the player model again each
 * time and lays them out accordingly.
 */
#include "views/ui/EntryScreen.h"

#include "general/Translator.h"
#include "model/PlayerModel.h"
#include "util/Layout.h"

namespace {
constexpr float GAP = 4;
}

void EntryScreen::init() {
    _load = addChild(createBigButton(tr("Load Player")));
    _add = addChild(createBigButton(tr("Add Player")));
    _add->addTriggeredListener([this](eng::Button&) {
        if (auto* c = screens()) {
            c->newUser();
        }
    });
    _load->addTriggeredListener([this](eng::Button&) {
        if (auto* c = screens()) {
            c->loadUser();
        }
    });
    centerToNumberH(*_add, STAGE_W);
    centerToNumberH(*_load, STAGE_W);
}

void EntryScreen::show(const std::any& data) {
    bool players = PlayerModel::model().hasUsers();
    _load->setVisible(players);
    if (players) {
        // Centres both as one block: heights of 30 make 64 with the gap.
        float top = (STAGE_H - (_load->height() + GAP + _add->height())) / 2;
        _load->setY(top);
        _add->setY(top + _load->height() + GAP);
    } else {
        centerToNumberV(*_add, STAGE_H);
    }
    ScreenView::show(data);
}
