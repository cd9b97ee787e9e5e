/*
 * Shows an answer in a balloon and hides it again by a timer. setText drives it all: it builds the
 * children on first use, fits and places the text, shows the balloon and restarts the timer. The
 * area width is read only there, so setAreaWidth has to come first. While the balloon shows,
 * isAnimationCompleted stays false.
 */
#include "game/AnswerBaloon.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/platform/Host.h"
#include "game/CrystalTextures.h"
#include "game/PlayEnvironment.h"
#include "general/RunMembers.h"
#include "general/Settings.h"

AnswerBaloon::AnswerBaloon() {
    setTouchable(false);
}

AnswerBaloon::~AnswerBaloon() {
    // The timer's callback holds this, so it must not outlive the balloon.
    cancelHide();
}

void AnswerBaloon::init() {
    if (_bg != nullptr) {
        return;
    }
    const float f = float(Settings::texturesScaleFactor);
    auto bg = std::make_unique<eng::Scale9Image>(
        CrystalTextures::instance().getTexture("answer_baloon0000"),
        eng::Rect{10 * f, 12 * f, 60 * f, 1 * f}, PlayEnvironment::pictureScale());
    bg->setSize(MIN_WIDTH, HEIGHT);
    _bg = addChild(std::move(bg));
    auto label =
        std::make_unique<eng::TextField>(0, 0, "", "DesignosaurBM", 12, eng::Color{0, 0, 0, 255});
    label->setAutoSize(eng::AutoSize::Both);
    label->setWordWrap(false);
    label->setRims(false);
    _label = addChild(std::move(label));
}

void AnswerBaloon::cancelHide() {
    if (_autoHideTimeout != 0) {
        if (eng::Host* host = currentHostIfAny()) {
            host->clearTimeout(_autoHideTimeout);
        }
        _autoHideTimeout = 0;
    }
}

void AnswerBaloon::setText(std::string text) {
    if (text.empty()) {
        return;
    }
    init();
    _label->setScale(1);
    _label->setText(std::move(text));
    // With the default area of 300 the text may take 300 - 8 - 20 = 272 units, so a box of 340 is
    // scaled by 0.8. The floor of 1 keeps the scale positive in a tiny area.
    const float maxText = std::max(_areaWidth - 2 * MARGIN - 2 * SIDE, 1.0f);
    if (_label->boxWidth() > maxText) {
        _label->setScale(maxText / _label->boxWidth());
    }
    const float scale = _label->scaleX();
    _bg->setSize(std::max(_label->width() + 2 * SIDE, MIN_WIDTH), HEIGHT);
    setX(std::max(MARGIN, (_areaWidth - _bg->width()) / 2));
    // Centred on the body by the text's ink, not by its line box.
    float top = 0, bottom = 0;
    const auto& glyphs = _label->glyphs();
    if (!glyphs.empty()) {
        // Starting from the first glyph matters: starting from 0 would hide an ink top that lies
        // below 0.
        top = glyphs.front().local.y;
        bottom = glyphs.front().local.bottom();
        for (const auto& g : glyphs) {
            top = std::min(top, g.local.y);
            bottom = std::max(bottom, g.local.bottom());
        }
    }
    _label->setX((_bg->width() - _label->width()) / 2);
    // The body's middle is 0.6 + 12.2 = 12.8; ink from 2 to 12 at scale 1 puts the label at y 5.8.
    _label->setY(BODY_TOP + BODY_HEIGHT / 2 - (top + bottom) / 2 * scale);
    show();
    // A timer left from an earlier text would hide this one too soon.
    cancelHide();
    if (eng::Host* host = currentHostIfAny()) {
        _autoHideTimeout = host->setTimeout(SHOW_MS, [this] {
            _autoHideTimeout = 0;
            hide();
        });
    }
}
