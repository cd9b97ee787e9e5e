#pragma once

#include <memory>

#include "engine/display/DisplayObject.h"

// The dialogs' frames: nine-slice pictures of the borders atlas, stretched to a size.
namespace DialogFrame {
inline constexpr const char* SEE_THROUGH = "thin_border0000";
inline constexpr const char* OPAQUE = "thin_border_opaque0000";
}  // namespace DialogFrame

// A frame of that texture, width x height; a plain dark panel when the atlas lacks it.
std::unique_ptr<eng::DisplayObject> createDialogFrame(const char* texture, float width,
                                                      float height);
