// Font descriptors: the bytes are the AngelCode XML beside a small picture. The font is then
// registered and used the way the game's labels use it: texts of the game and the input's own
// bytes as UTF-8, laid out wrapped and unwrapped, aligned, auto-sized, and drawn.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/controls/StageServices.h"
#include "engine/display/BitmapFont.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"
#include "engine/render/SoftwareRenderer.h"
#include "fuzz/FuzzArt.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzRepeatable.h"
#include "general/RunMembers.h"

namespace {

constexpr const char* FONT_NAME = "DesignosaurBM";
constexpr size_t MAX_OWN_TEXT = 160;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzrepeat::startInput();
    static const std::shared_ptr<const eng::PixelImage> picture = fuzzart::gradient(64, 32);
    const std::string_view xml(reinterpret_cast<const char*>(data), size);

    std::shared_ptr<eng::BitmapFont> font = eng::BitmapFont::create(picture, xml);
    if (!font) {
        return 0;
    }
    FUZZ_CHECK(font->numGlyphs() > 0);
    FUZZ_CHECK(font->size() > 0 && font->lineHeight() > 0);
    // Fonts by name live in a run's stage services; this input is a run of its own.
    eng::StageServices services;
    RunMembers run;
    run.stage = &services;
    RunMembers* before = exchangeCurrentRun(&run);
    eng::BitmapFont::registerFont(FONT_NAME, font);

    const std::string texts[] = {
        "3/4",
        "12:45",
        "Mission 12",
        "Well done, you completed all the missions.\nWhy not try again on a harder level",
        "Zo\xC3\xAB \xF0\x9F\x98\x80",
        std::string(xml.substr(0, MAX_OWN_TEXT)),
    };
    eng::Stage stage(120, 80);
    stage.setViewport({0, 0, 120, 80});
    int n = 0;
    for (const std::string& text : texts) {
        for (bool wrap : {true, false}) {
            auto field = std::make_unique<eng::TextField>(60, 20, text, FONT_NAME, 14);
            field->setWordWrap(wrap);
            field->setHAlign(n % 3 == 0   ? eng::HAlign::Left
                             : n % 3 == 1 ? eng::HAlign::Center
                                          : eng::HAlign::Right);
            field->setVAlign(n % 2 == 0 ? eng::VAlign::Top : eng::VAlign::Center);
            if (n % 4 == 3) {
                field->setAutoSize(eng::AutoSize::Both);
            }
            FUZZ_CHECK(field->numLines() >= 0);
            field->textBounds();
            for (const auto& placed : field->glyphs()) {
                FUZZ_CHECK(placed.glyph != nullptr);
            }
            field->setPosition(float(n % 2) * 60, float(n / 2 % 4) * 20);
            stage.addChild(std::move(field));
            ++n;
        }
    }
    eng::SoftwareRenderer renderer;
    stage.render(renderer, 120, 80);
    exchangeCurrentRun(before);
    return 0;
}
