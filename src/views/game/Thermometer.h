#pragma once

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "mvc/BaseView.h"

class GameModel;

// The streak gauge: right answers fill it upwards from the middle, wrong ones downwards.
class Thermometer : public BaseView {
  public:
    static constexpr float X = 360;
    static constexpr float Y = 86;

    void init() override;

    void setPercent(double p);
    // The band the fill shows through, in the gauge's coordinates (empty when none).
    eng::Rect fillBand() const;

    void afterChangeEvent(BaseModel* model, const std::string& key) override;

  private:
    eng::Image* _border = nullptr;
    eng::Image* _bg = nullptr;
    eng::DisplayObjectContainer* _fill = nullptr;
    float _middle = 0;
    float _fillSize = 0;
    eng::Rect _clip;
};
