/*
 * Turns a display tree into flat boxes in stage units and looks for boxes that collide or leave
 * their place. The constructor walks the tree once; addScenery() can add boxes the tree does not
 * hold, and must be called before faults() for them to count. faults() then checks each box
 * against the visible stage and its control, and each pair of boxes against one another. Boxes
 * point at the nodes themselves and faults() asks those for their parents and bounds, so the tree
 * must stay alive and unchanged until then.
 */
#include "support/LayoutMeter.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/controls/Button.h"
#include "engine/controls/TextInput.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/display/Stage.h"
#include "engine/display/TextField.h"

namespace e2e {

namespace {

// Boxes closer than this (stage units, about a pixel at 640 x 480) do not touch.
constexpr float SLACK = 0.75f;
// A picture covering more of the stage than this is a background, not scenery.
constexpr float BACKGROUND_SHARE = 0.2f;

// A negative width or height means a gap. Both must exceed the slack: boxes spanning 0 to 10 and
// 9.5 to 20 share only 0.5 and do not touch.
bool overlap(const eng::Rect& a, const eng::Rect& b) {
    const float w = std::min(a.right(), b.right()) - std::max(a.x, b.x);
    const float h = std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y);
    return w > SLACK && h > SLACK;
}

// The slack works in favour of the inner box, which may stick out by 0.75 on each side.
bool inside(const eng::Rect& inner, const eng::Rect& outer) {
    return inner.x >= outer.x - SLACK && inner.y >= outer.y - SLACK &&
           inner.right() <= outer.right() + SLACK && inner.bottom() <= outer.bottom() + SLACK;
}

// A node counts as its own ancestor. A null on either side gives false, which scenery added by
// hand relies on.
bool isAncestor(const eng::DisplayObject* a, const eng::DisplayObject* b) {
    for (const eng::DisplayObject* p = b; p; p = p->parent()) {
        if (p == a) {
            return true;
        }
    }
    return false;
}

// Strips spaces only, not tabs or line breaks; a text of nothing but spaces becomes empty.
std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    const size_t b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

}  // namespace

LayoutMeter::LayoutMeter(const eng::Stage& stage, const eng::DisplayObject& root) : _stage(stage) {
    const eng::Rect& v = stage.viewport();
    // The window is as large as the viewport plus its margins on both sides.
    const eng::Matrix toStage = stage.viewportMatrix().inverted();
    const eng::Rect window{0, 0, v.width + 2 * v.x, v.height + 2 * v.y};
    _visible = toStage.transformRect(window);
    // Must be set before the walk, which uses it to tell backgrounds from scenery. On a stage of
    // 425 x 320 units, a picture of 27200 square units or more is a background.
    _stageArea = stage.stageWidth() * stage.stageHeight();
    walk(root, nullptr);
}

// `owner` is the outermost control above the node, or null. Once inside a control, only texts make
// boxes: its pictures are its skin, and a button within it is part of it.
void LayoutMeter::walk(const eng::DisplayObject& node, const eng::DisplayObject* owner) {
    // Leaves out the whole branch, since children of a hidden node are not seen either. Only the
    // node's own alpha is tested here, not the product with its parents'.
    if (!node.visible() || node.alpha() <= 0.01f) {
        return;
    }
    if (auto* field = dynamic_cast<const eng::TextField*>(&node)) {
        if (trimmed(field->text()).empty()) {
            return;
        }
        const eng::Matrix m = field->getTransformationMatrix(&_stage);
        bool any = false;
        float l = 0, t = 0, r = 0, b = 0;
        for (const auto& g : field->glyphs()) {
            const eng::Rect w = m.transformRect(g.local);
            if (w.width <= 0 || w.height <= 0) {
                continue;
            }
            l = any ? std::min(l, w.x) : w.x;
            t = any ? std::min(t, w.y) : w.y;
            r = any ? std::max(r, w.right()) : w.right();
            b = any ? std::max(b, w.bottom()) : w.bottom();
            any = true;
        }
        if (any) {
            // The length of a unit step down the field, measured on the stage, is the vertical
            // scale, and it holds for rotated text too. A 12 unit font under a parent scaled by
            // 1.5 gives 18.
            const eng::Point a = m.transform({0, 0}), c = m.transform({0, 1});
            const float scale = std::hypot(c.x - a.x, c.y - a.y);
            _boxes.push_back({Kind::Text,
                              field->text(),
                              {l, t, r - l, b - t},
                              field,
                              owner,
                              field->fontSize() * scale});
        }
        return;
    }
    const bool control = owner == nullptr && (dynamic_cast<const eng::Button*>(&node) ||
                                              dynamic_cast<const eng::TextInput*>(&node));
    if (control) {
        std::string what = node.name();
        // A label tells the reader of a fault more than a node name, so it wins where there is
        // one.
        if (auto* b = dynamic_cast<const eng::Button*>(&node); b && !trimmed(b->label()).empty()) {
            what = trimmed(b->label());
        }
        _boxes.push_back({Kind::Control, what.empty() ? "a control" : what, node.getBounds(&_stage),
                          &node, nullptr});
        // Set only after the control's own box is stored; from here on the texts below belong to
        // this control.
        owner = &node;
    } else if (owner == nullptr && dynamic_cast<const eng::Image*>(&node)) {
        const eng::Rect r = node.getBounds(&_stage);
        if (r.width * r.height < BACKGROUND_SHARE * _stageArea && r.width > 0 && r.height > 0) {
            _boxes.push_back({Kind::Scenery, node.name().empty() ? "a picture" : node.name(), r,
                              &node, nullptr});
        }
        return;
    }
    if (auto* c = dynamic_cast<const eng::DisplayObjectContainer*>(&node)) {
        for (const eng::DisplayObject* child : c->children()) {
            walk(*child, owner);
        }
    }
}

void LayoutMeter::addScenery(const std::string& what, const eng::Rect& stageRect) {
    // The null node marks a thing drawn into a background, and faults() treats it differently from
    // a picture in the tree.
    _boxes.push_back({Kind::Scenery, what, stageRect, nullptr, nullptr});
}

std::string LayoutMeter::describe(const Box& box) {
    std::ostringstream out;
    out << (box.kind == Kind::Text      ? "text \""
            : box.kind == Kind::Control ? "control \""
                                        : "picture \"")
        << box.what << "\" at (" << box.rect.x << ", " << box.rect.y << ", " << box.rect.width
        << " x " << box.rect.height << ")";
    return out.str();
}

std::vector<std::string> LayoutMeter::faults() const {
    std::vector<std::string> out;
    for (size_t i = 0; i < _boxes.size(); ++i) {
        const Box& a = _boxes[i];
        // Scenery may run off the screen; texts and controls may not.
        if (a.kind != Kind::Scenery && !inside(a.rect, _visible)) {
            out.push_back(describe(a) + " leaves the visible stage");
        }
        // A text input scrolls its text inside itself.
        if (a.kind == Kind::Text && a.owner && !dynamic_cast<const eng::TextInput*>(a.owner)) {
            const eng::Rect own = a.owner->getBounds(&_stage);
            if (!inside(a.rect, own)) {
                out.push_back(describe(a) + " runs out of its control");
            }
        }
        // Starting after i compares each pair once and no box with itself, so a collision gives
        // one line.
        for (size_t j = i + 1; j < _boxes.size(); ++j) {
            const Box& b = _boxes[j];
            // Pictures may lie on pictures, except a thing drawn into the background (node
            // null) under a picture of the screen's own (a lantern under the title).
            if (a.kind == Kind::Scenery && b.kind == Kind::Scenery &&
                (a.node == nullptr) == (b.node == nullptr)) {
                continue;
            }
            // A control's own text lies on it.
            if ((a.owner && a.owner == b.node) || (b.owner && b.owner == a.node) ||
                (a.owner && a.owner == b.owner)) {
                // This also passes over two texts of the same control, which are not checked
                // against each other.
                continue;
            }
            if (isAncestor(a.node, b.node) || isAncestor(b.node, a.node)) {
                continue;
            }
            // A text or a small control laid wholly on a panel, a tile or a picture is placed
            // there; what breaks a screen is one running under another's edge.
            const bool onA =
                a.kind != Kind::Text && b.kind != Kind::Scenery && inside(b.rect, a.rect);
            // The same test with the roles swapped, as either box may come first in the list. A
            // text from 10 to 50 on a panel from 0 to 100 is accepted, while one from 60 to 110
            // goes on to the overlap test. Nothing is excused for lying on a text.
            const bool onB =
                b.kind != Kind::Text && a.kind != Kind::Scenery && inside(a.rect, b.rect);
            // A picture may lie wholly on a control, like an icon. A picture on a text has no such
            // exception and is reported.
            const bool sceneryOn =
                (a.kind == Kind::Scenery && b.kind == Kind::Control && inside(a.rect, b.rect)) ||
                (b.kind == Kind::Scenery && a.kind == Kind::Control && inside(b.rect, a.rect));
            if (onA || onB || sceneryOn) {
                continue;
            }
            if (overlap(a.rect, b.rect)) {
                out.push_back(describe(a) + " touches " + describe(b));
            }
        }
    }
    return out;
}

}  // namespace e2e
