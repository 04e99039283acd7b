#pragma once

#include "platform/display/quad.h"
#include "platform/display/shape.h"
#include "platform/kit/base/control.h"

namespace lm {

class DashedRectangle;

struct FocusSkinFactory {
    FocusSkinFactory() = delete;

    /// A new indicator for a control: a list's frames it, any other's veils it in the shade that keeps what it draws
    /// readable, and a text input gets none, since its caret shows the focus.
    static Ref<display::DisplayObject> create(const display::DisplayObject& control);
};

/// The marks of the focus keep to the theme's yellow and a dark shade of it, side by side, so that one of the two
/// stands out from whatever lies next to them, light or dark.
struct FocusColors {
    static constexpr Rgb Light = 0xFFFF00;
    static constexpr Rgb Dark = 0x404000;
};

/// A veil over the focused control, which a control may lay beneath its text, framed outside by a yellow line and a
/// dark one around that. The veil is yellow beneath dark text, and of the dark shade beneath light text.
class CommonFocusSkin : public display::Sprite {
public:
    explicit CommonFocusSkin(Rgb veil = FocusColors::Light);

    void setWidth(double width) override;
    void setHeight(double height) override;

private:
    void drawFrame();

    Ref<display::Quad> _veil;
    Ref<display::Shape> _frame;
};

/// A dashed frame around the focused list, dark dashes on a wider yellow line that shows beside each dash. For a second
/// it covers the list with a picture of the arrow keys, which the screen reader says with the list's name; then the
/// picture withdraws into a yellow badge
/// framed by a dark line in the corner, in a strip at the foot of the list that the list keeps clear of rows while the
/// badge shows.
class ListFocusSkin : public kit::Control {
public:
    enum State { STATE_INTRO, STATE_FOCUS };

    State state() const { return _state; }

protected:
    void initialize() override;
    void draw() override;
    void onDispose() override;

private:
    void layOutIntro(const QRectF& room);
    void layOutBadge(const QRectF& room);
    /// Of the list's padding at its foot, beyond its maker's.
    void reserveRoom(double height);
    void centrePicture(const QRectF& area, double width);

    State _state = STATE_INTRO;
    double _reserved = 0;
    Ref<display::Shape> _line;
    Ref<DashedRectangle> _border;
    Ref<display::Quad> _background;
    Ref<DisplayObject> _picture;
};

} // namespace lm
