#include "engine/controls/PopUpManager.h"

#include <algorithm>

#include "engine/controls/FocusManager.h"
#include "engine/display/Stage.h"
#include "engine/display/TouchEvent.h"

namespace eng {

namespace {
// The shade reaches this far past the stage, so a stage that covers a wider window stays shaded.
constexpr float SHADE_MARGIN = 2000;
}  // namespace

PopUpManager::~PopUpManager() {
    // The root may already be gone at exit; the layer it owns goes with it.
    _entries.clear();
}

void PopUpManager::setRoot(DisplayObjectContainer* root) {
    if (root == _root && rootAlive())
        return;
    std::unique_ptr<DisplayObject> layer;
    if (_parked)
        layer = std::move(_parked);
    else if (_layer && rootAlive())
        layer = _root->removeChild(_layer);
    if (!layer) {
        _layer = nullptr;  // it went away with a destroyed root
        _entries.clear();
    }
    _root = root;
    _rootLife = root ? root->lifeToken() : std::weak_ptr<void>{};
    if (!layer)
        return;
    if (_root) {
        _root->addChild(std::move(layer));
        for (auto& e : _entries) {
            if (e.modal && e.layer->numChildren() > 0)
                coverStage(*e.layer->getChildAt(0));
        }
    } else {
        _parked.reset(static_cast<DisplayObjectContainer*>(layer.release()));
    }
}

void PopUpManager::ensureLayer() {
    if (_parked)
        _root->addChild(std::move(_parked));
    if (!_layer || !_root->contains(_layer)) {
        _entries.clear();  // the old layer went away with its contents
        auto layer = std::make_unique<DisplayObjectContainer>();
        layer->setName("popUpLayer");
        _layer = _root->addChild(std::move(layer));
    }
    // Stay above anything added to the root since.
    _root->setChildIndex(_layer, _root->numChildren() - 1);
}

Rect PopUpManager::stageInRoot() const {
    Stage* stage = rootAlive() ? _root->stage() : nullptr;
    if (!stage)
        return {0, 0, 0, 0};
    Point a = _root->globalToLocal({0, 0});
    Point b = _root->globalToLocal({stage->stageWidth(), stage->stageHeight()});
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

void PopUpManager::coverStage(DisplayObject& shade) const {
    Rect r = stageInRoot();
    shade.setPosition(r.x - SHADE_MARGIN, r.y - SHADE_MARGIN);
    shade.setWidth(r.width + 2 * SHADE_MARGIN);
    shade.setHeight(r.height + 2 * SHADE_MARGIN);
}

DisplayObject* PopUpManager::addPopUp(std::unique_ptr<DisplayObject> popUp, bool isModal,
                                      bool isCentered) {
    if (!rootAlive() || !popUp)
        return nullptr;
    if (DisplayObject* open = popUp.get(); isPopUp(open))
        return open;  // cannot happen with a unique owner, kept for safety
    ensureLayer();
    auto holder = std::make_unique<DisplayObjectContainer>();
    if (isModal) {
        auto shade = std::make_unique<ColorRect>(1, 1, _overlayColor);
        // The shade is the top-most thing under every point outside the pop-up, so touches
        // end there; stopping them keeps any handler beneath from hearing of them.
        shade->addTouchListener([](TouchEvent& ev) { ev.stopPropagation(); });
        coverStage(*shade);
        holder->addChild(std::move(shade));
    }
    DisplayObject* raw = holder->addChild(std::move(popUp));
    // Typing must not go on into a field that the modal pop-up now covers.
    FocusManager& focus = FocusManager::instance();
    if (isModal && focus.focus()) {
        bool inside = false;
        for (DisplayObject* n = focus.focus()->focusNode(); n && !inside; n = n->parent())
            inside = n == raw;
        if (!inside)
            focus.clearFocus();
    }
    DisplayObjectContainer* layer = _layer->addChild(std::move(holder));
    _entries.push_back({layer, raw, isModal});
    if (isCentered)
        centerPopUp(raw);
    return raw;
}

std::vector<PopUpManager::Entry>::iterator PopUpManager::find(const DisplayObject* popUp) {
    return std::find_if(_entries.begin(), _entries.end(),
                        [popUp](const Entry& e) { return e.popUp == popUp; });
}

std::unique_ptr<DisplayObject> PopUpManager::removePopUp(DisplayObject* popUp) {
    prune();
    auto it = find(popUp);
    if (it == _entries.end())
        return nullptr;
    Entry e = *it;
    _entries.erase(it);
    std::unique_ptr<DisplayObject> out = e.layer->removeChild(e.popUp);
    e.layer->removeFromParent();  // destroys the holder and its shade
    return out;
}

void PopUpManager::removeAllPopUps() {
    while (!_entries.empty())
        removePopUp(_entries.back().popUp);
}

void PopUpManager::prune() const {
    if (!rootAlive() && !_parked) {
        _entries.clear();  // destroyed with the root
        _layer = nullptr;
    }
}

int PopUpManager::popUpCount() const {
    prune();
    return int(_entries.size());
}

bool PopUpManager::isPopUp(const DisplayObject* popUp) const {
    prune();
    return std::any_of(_entries.begin(), _entries.end(),
                       [popUp](const Entry& e) { return e.popUp == popUp; });
}

bool PopUpManager::isTopLevelPopUp(const DisplayObject* popUp) const {
    prune();
    // The newest pop-up, or one above the newest modal one.
    for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
        if (it->popUp == popUp)
            return true;
        if (it->modal)
            return false;
    }
    return false;
}

bool PopUpManager::hasModalPopUp() const {
    prune();
    return std::any_of(_entries.begin(), _entries.end(), [](const Entry& e) { return e.modal; });
}

DisplayObject* PopUpManager::topPopUp() const {
    prune();
    return _entries.empty() ? nullptr : _entries.back().popUp;
}

void PopUpManager::centerPopUp(DisplayObject* popUp) {
    auto it = find(popUp);
    if (it == _entries.end())
        return;
    Rect area = stageInRoot();
    Rect b = popUp->getBounds(it->layer);
    // Bounds may not start at the pop-up's origin (children at negative positions).
    float offX = b.x - popUp->x(), offY = b.y - popUp->y();
    popUp->setPosition(area.x + (area.width - b.width) / 2 - offX,
                       area.y + (area.height - b.height) / 2 - offY);
}

}  // namespace eng
