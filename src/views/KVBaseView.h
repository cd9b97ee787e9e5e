#pragma once

#include <memory>
#include <string>

#include "engine/controls/Button.h"
#include "engine/controls/Label.h"
#include "engine/controls/TextInput.h"
#include "engine/display/TextureAtlas.h"
#include "mvc/BaseView.h"

// The base of every screen and dialog: a view with the factories of the few themed controls
// the game uses. The controls are handed back for the view to place and add.
class KVBaseView : public BaseView {
  public:
    // A push button with the frame "big-yellow-border" and the text "h3-white".
    static std::unique_ptr<eng::Button> createBigButton(const std::string& label, float width = 120,
                                                        float height = 30);
    // A button drawn by three pictures of the atlas (the UI buttons atlas when none is given)
    // and no frame: name + ".png", "_hl.png", "_dn.png" when the atlas has name + ".png",
    // else name + "0000", "0001", "0002". It is as large as its normal picture. A name the
    // atlas has in neither form gives a button without pictures.
    std::unique_ptr<eng::Button> createIconButton(
        const std::string& name, std::shared_ptr<eng::TextureAtlas> atlas = nullptr);
    static std::unique_ptr<eng::Button> createIconButtonFrom(const std::string& name,
                                                             const eng::TextureAtlas& atlas);
    // A one-line input with the frame "small-grey-border", the text "h3-white" and an inner
    // margin of 3.
    static std::unique_ptr<eng::TextInput> createInputText(float width = 120, float height = 30);
    // A label with the styles "body" and the colour; the width (and with it the alignment
    // style) is set only when above 0.
    static std::unique_ptr<eng::Label> createFormErrorMessage(const std::string& text,
                                                              float width = 0,
                                                              const std::string& align = "left",
                                                              const std::string& colour = "red");

    // Enter in the input presses the form's main button (as if it were tapped).
    static void submitOnEnter(eng::TextInput& input, eng::Button& button);

    // The UI buttons atlas of the catalogue, fetched on first use and kept.
    std::shared_ptr<eng::TextureAtlas> buttonsAtlas();
    // Another atlas in its place (before first use, or for tests).
    void setButtonsAtlas(std::shared_ptr<eng::TextureAtlas> atlas) {
        _buttonsAtlas = std::move(atlas);
    }

  private:
    std::shared_ptr<eng::TextureAtlas> _buttonsAtlas;
};
