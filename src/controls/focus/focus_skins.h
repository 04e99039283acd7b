#pragma once

#include "platform/display/quad.h"
#include "platform/display/shape.h"
#include "platform/kit/base/control.h"

namespace lm {

class DashedRectangle;

struct FocusSkinFactory {
    FocusSkinFactory() = delete;

    /// A new indicator for a control: a list's frames it, any other's veils it, and a text input gets none, since its
    /// caret shows the focus.
    static Ref<display::DisplayObject> create(const display::DisplayObject& control);
};

/// The marks of the focus keep to the theme's yellow and a dark shade of it, side by side, so that one of the two
/// stands out from whatever lies next to them, light or dark.
struct FocusColors {
    static constexpr Rgb Light = 0xFFFF00;
    static constexpr Rgb Dark = 0x404000;
};

/// A yellow veil over the focused control, which a control may lay beneath its text, framed outside by a yellow line
/// and a dark one around that.
class CommonFocusSkin : public display::Sprite {
public:
    CommonFocusSkin();

    void setWidth(double width) override;
    void setHeight(double height) override;

private:
    void drawFrame();

    Ref<display::Quad> _veil;
    Ref<display::Shape> _frame;
};

/// A dashed frame around the focused list, dark dashes on a yellow line. For a second it covers the list with a picture
/// of the arrow keys, and says so; then the picture withdraws into a badge beside the list, clear of its rows, on the
/// side where the stage has room.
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
    Ref<display::Shape> _line;
    Ref<DashedRectangle> _border;
    Ref<display::Quad> _background;
    Ref<DisplayObject> _picture;
};

} // namespace lm
