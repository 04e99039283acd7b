#pragma once

#include "platform/display/quad.h"
#include "platform/kit/base/control.h"

namespace lm {

class DashedRectangle;

struct FocusSkinFactory {
    FocusSkinFactory() = delete;

    /// A new indicator for a control: a list's frames it, any other's veils it, and a text input gets none, since its
    /// caret shows the focus.
    static Ref<display::DisplayObject> create(const display::DisplayObject& control);
};

/// A yellow veil over the focused control.
class CommonFocusSkin : public display::Sprite {
public:
    CommonFocusSkin();

    void setWidth(double width) override { _veil->setWidth(width); }
    void setHeight(double height) override { _veil->setHeight(height); }

private:
    Ref<display::Quad> _veil;
};

/// A dashed frame around the focused list. For a second it covers the list with a picture of the arrow keys, and says
/// so; then the picture withdraws into a corner.
class ListFocusSkin : public kit::Control {
public:
    enum State { STATE_INTRO, STATE_FOCUS };

    State state() const { return _state; }

protected:
    void initialize() override;
    void draw() override;

private:
    void layOutIntro(const QRectF& room);
    void layOutBadge(const QRectF& room);
    void centrePicture(const QRectF& area, double width);

    State _state = STATE_INTRO;
    Ref<DashedRectangle> _border;
    Ref<display::Quad> _background;
    Ref<DisplayObject> _picture;
};

} // namespace lm
