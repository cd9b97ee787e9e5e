#pragma once

// Everything mission play steps once per display frame: the pickaxe, the items, the field,
// the dwarf, the balloon and the breaking animations.
class IAnimatableElement {
  public:
    virtual ~IAnimatableElement() = default;
    // Advances by one step.
    virtual void forwardAnimation() = 0;
    // True when there is nothing more to show; the caller then takes the element off its list.
    virtual bool isAnimationCompleted() = 0;
    // Back to the first step.
    virtual void resetAnimation() = 0;
};
