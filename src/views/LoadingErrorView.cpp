/*
 * Builds the whole failure screen once, in the constructor. It first collects the text lines in
 * _lines, then stacks one text field per line over a full-size background. The fields show each
 * line after builtInFontText, while lines() returns it as collected.
 */
#include "views/LoadingErrorView.h"

#include <memory>

#include "engine/display/ColorRect.h"
#include "engine/display/TextField.h"
#include "general/Settings.h"
#include "views/BuiltInFont.h"

namespace {
constexpr size_t MAX_LISTED = 12;  // more would not fit; the rest is counted
}

LoadingErrorView::LoadingErrorView(const std::vector<Assets::Problem>& problems,
                                   const std::string& folder) {
    const float w = float(Settings::getWidth()), h = float(Settings::getHeight());
    addChild(std::make_unique<eng::ColorRect>(w, h, eng::Color{24, 20, 32, 255}));

    _lines.push_back(TITLE);
    _lines.push_back("Some game files are missing or damaged:");
    for (size_t i = 0; i < problems.size() && i < MAX_LISTED; ++i) {
        _lines.push_back(problems[i].file + " - " + problems[i].reason);
    }
    // With 15 problems, 12 are listed and this adds "and 3 more". The test also keeps the unsigned
    // subtraction from wrapping.
    if (problems.size() > MAX_LISTED) {
        _lines.push_back("and " + std::to_string(problems.size() - MAX_LISTED) + " more");
    }
    _lines.push_back("Looked in: " + folder);
    if (Settings::isWeb) {
        // A pupil in a browser can only reload; the files are the school's server's.
        _lines.push_back("Pupils: reload the page. If this screen comes back, tell your teacher.");
        _lines.push_back("School IT: copy the whole site folder to the web server again, with " +
                         folder + " beside index.html.");
    } else {
        _lines.push_back("Reinstall the game or copy its data folder back.");
    }

    // The built-in font: the real fonts may be among the missing files.
    auto font = builtInFont();
    float y = 14;
    for (size_t i = 0; i < _lines.size(); ++i) {
        bool title = i == 0;
        float size = title ? 14 : 7;
        auto text = std::make_unique<eng::TextField>(
            w - 24, size + 2, builtInFontText(_lines[i]), "", size,
            title ? eng::Color{255, 200, 80, 255} : eng::Color{235, 235, 240, 255});
        text->setFont(font);
        text->setWordWrap(true);
        text->setAutoSize(eng::AutoSize::Vertical);
        text->setPosition(12, y);
        // boxHeight() is read once wrapping and auto-size are set, so a line that wraps pushes the
        // next ones down. The wider gap of 8 follows the title, the introduction and the last
        // three lines: with six lines, indices 0, 1, 3, 4 and 5.
        y += text->boxHeight() + (title || i == 1 || i + 3 >= _lines.size() ? 8 : 3);
        addChild(std::move(text));
    }
    setTouchable(true);
}
