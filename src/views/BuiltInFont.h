#pragma once

#include <memory>
#include <string>

#include "engine/display/BitmapFont.h"

// A small capitals-only pixel font built into the program, for messages that must show when
// the data folder (and so every real font) could not be loaded.
std::shared_ptr<eng::BitmapFont> builtInFont();
// The text in the characters the built-in font has (letters made capitals, others as "?").
std::string builtInFontText(const std::string& text);
