/*
 * Creates themed controls by attaching style names, sizes and skins, and hands each one to the
 * caller as its owner. Icon buttons take their pictures from an atlas, by default the one
 * buttonsAtlas caches in the view. submitOnEnter links two finished controls without owning
 * either.
 */
#include "views/KVBaseView.h"

#include "func/ImageMakers.h"
#include "model/Assets.h"

std::unique_ptr<eng::Button> KVBaseView::createBigButton(const std::string& label, float width,
                                                         float height) {
    auto button = std::make_unique<eng::Button>();
    button->addStyleName("big-yellow-border");
    button->addStyleName("h3-white");
    button->setSize(width, height);
    button->setLabel(label);
    return button;
}

std::unique_ptr<eng::Button> KVBaseView::createIconButton(
    const std::string& name, std::shared_ptr<eng::TextureAtlas> atlas) {
    if (!atlas)
        atlas = buttonsAtlas();
    // With no atlas at all the caller still gets a button, never null, but it has no pictures.
    if (!atlas)
        return std::make_unique<eng::Button>();
    return createIconButtonFrom(name, *atlas);
}

std::unique_ptr<eng::Button> KVBaseView::createIconButtonFrom(const std::string& name,
                                                              const eng::TextureAtlas& atlas) {
    auto button = std::make_unique<eng::Button>();
    std::shared_ptr<eng::Texture> up, hover, down;
    // The normal picture alone decides the naming form, and the other two are looked up in that
    // same form. If "play.png" exists, "play0001" is never tried, even when "play_hl.png" is
    // missing; that state then simply gets no skin.
    if ((up = atlas.getTexture(name + ".png"))) {
        hover = atlas.getTexture(name + "_hl.png");
        down = atlas.getTexture(name + "_dn.png");
    } else if ((up = atlas.getTexture(name + "0000"))) {
        hover = atlas.getTexture(name + "0001");
        down = atlas.getTexture(name + "0002");
    }
    if (up)
        button->setSkin(eng::ButtonState::Up, createImage(up));
    if (hover)
        button->setSkin(eng::ButtonState::Hover, createImage(hover));
    if (down)
        button->setSkin(eng::ButtonState::Down, createImage(down));
    if (up) {
        // Disabled icons are the normal picture, greyed.
        auto off = createImage(up);
        off->setColor({140, 140, 140, 255});
        button->setSkin(eng::ButtonState::Disabled, std::move(off));
    }
    return button;
}

std::unique_ptr<eng::TextInput> KVBaseView::createInputText(float width, float height) {
    auto input = std::make_unique<eng::TextInput>();
    input->addStyleName("small-grey-border");
    input->addStyleName("h3-white");
    input->setSize(width, height);
    input->setPadding(eng::Padding::all(3));
    return input;
}

std::unique_ptr<eng::Label> KVBaseView::createFormErrorMessage(const std::string& text, float width,
                                                               const std::string& align,
                                                               const std::string& colour) {
    auto label = std::make_unique<eng::Label>(text);
    label->addStyleName("body");
    label->addStyleName(colour);
    if (width > 0) {
        label->setWidth(width);
        label->addStyleName(align);
    }
    return label;
}

void KVBaseView::submitOnEnter(eng::TextInput& input, eng::Button& button) {
    // The button may go away before the input (both live in one view, but be safe).
    std::weak_ptr<void> life = button.lifeToken();
    eng::Button* target = &button;
    input.addEnterListener([life, target](eng::TextInput&) {
        // The token is tested first because the pointer may be used only while the button exists.
        // A disabled or hidden button ignores Enter.
        if (!life.expired() && target->isEnabled() && target->visible())
            target->trigger();
    });
}

std::shared_ptr<eng::TextureAtlas> KVBaseView::buttonsAtlas() {
    // A null answer is not remembered as final: the next call asks the catalogue again.
    if (!_buttonsAtlas)
        _buttonsAtlas = Assets::model().uiButtonsAtlas();
    return _buttonsAtlas;
}
