/*
 * Lays three difficulty buttons in a row, centred on the stage, and passes the pressed one's
 * number, 1 to 3, to the screens controller.
 */
#include "views/ui/SelectDifficulty.h"

#include "general/Translator.h"
#include "util/Layout.h"

void SelectDifficulty::init() {
    static constexpr const char* NAMES[3] = {"easy", "medium", "genius"};
    float x = 0;
    for (int i = 0; i < 3; ++i) {
        eng::Button* b = addChild(createBigButton(tr(NAMES[i]), 120, 30));
        b->setX(x);
        x += b->width();
        const int32_t difficulty = i + 1;
        b->addTriggeredListener([this, difficulty](eng::Button&) {
            if (auto* c = screens()) {
                c->selectDifficulty(difficulty);
            }
        });
        _buttons[size_t(i)] = b;
    }
    // x is now the width of the row, so half the remainder centres it.
    const float left = (STAGE_W - x) / 2;
    for (eng::Button* b : _buttons) {
        b->setX(b->x() + left);
        centerToNumberV(*b, STAGE_H);
    }
}
