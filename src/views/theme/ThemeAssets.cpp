/*
 * Fills the struct by position, so the order must match its fields.
 */
#include "views/theme/ThemeAssets.h"

#include "model/Assets.h"

ThemeAssets ThemeAssets::fromCatalogue() {
    Assets& a = Assets::model();
    return {a.uiAtlas(), a.uiBordersAtlas(), a.uiButtonsAtlas(), a.bmFontBig(), a.bmFontArial()};
}
