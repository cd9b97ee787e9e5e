#pragma once

#include <memory>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/display/Image.h"
#include "engine/display/MovieClip.h"
#include "engine/display/Scale9Image.h"
#include "engine/display/Texture.h"
#include "engine/geom/Geom.h"

// Pictures at the same logical size in every resolution set: a texture of the loaded set is
// drawn at 1 / Settings::texturesScaleFactor (a 476-pixel texture of the "hd" set, factor 4.76,
// is 100 units wide).

std::unique_ptr<eng::Image> createImage(std::shared_ptr<eng::Texture> texture);
// A nine-slice picture whose corners keep their logical size however it is stretched;
// `centerPx` is the stretchable centre in texture pixels.
std::unique_ptr<eng::Scale9Image> createScale9Image(std::shared_ptr<eng::Texture> texture,
                                                    const eng::Rect& centerPx);
// The centre of the dialog frames ("thin_border"): 4, 4, 6, 6 units in texture pixels.
eng::Rect createBorderScale9Rect();
std::unique_ptr<eng::MovieClip> createMovieclip(std::vector<std::shared_ptr<eng::Texture>> frames);

// A container's children in order; empty for anything else.
std::vector<eng::DisplayObject*> getChildren(const eng::DisplayObject* object);

// A copy of plain data (value types copy deeply).
template <class T>
T clone(const T& value) {
    return value;
}

// The factor the makers scale by (Settings::texturesScaleFactor).
float texturesScale();
