#pragma once

#include "nembrel/components/cell.h"
#include "nembrel/components/x_button.h"
#include "platform/display/input/mouse_event.h"
#include "platform/display/text/scroll_text_field.h"

namespace lm::nembrel {

/// The framework's vertical scroll bar: it scrolls a text field line by line (text mode) or a container clipped by a
/// mask (content mode). Its parts are built when it first reaches the stage, from children named "mc_background",
/// "mc_arrowUp", "mc_arrowDown" and "mc_slider" or else by default; that also resets the offsets, gaps, visibility
/// rule and fixed thumb. It shows itself only when there is something to scroll, unless told otherwise.
class Scrollbar : public display::VectorSprite {
public:
    Scrollbar();

    void setScrollObject(const Ref<display::ScrollTextField>& textField);
    /// Throws "Please set a mask" without a mask.
    void setScrollObject(const Ref<display::DisplayObject>& content, const Ref<display::DisplayObject>& mask);
    /// The wheel over this container scrolls too (content mode).
    void wheelClip(const Ref<display::DisplayObject>& area);

    const Ref<display::DisplayObject>& getUpArrow() const { return _up; }
    const Ref<display::DisplayObject>& getDownArrow() const { return _down; }
    const Ref<display::DisplayObject>& getSlider() const { return _slider; }
    const Ref<display::DisplayObject>& getBackground() const { return _bgr; }

    double xoffset() const { return _xOffset; }
    void setXoffset(double offset) { _xOffset = offset; }
    double yoffset() const { return _yOffset; }
    void setYoffset(double offset) { _yOffset = offset; }
    void setOffset(double x, double y) { _xOffset = x, _yOffset = y; }
    void setArrowSliderSpace(double top, double bottom) { _topGap = top, _bottomGap = bottom; }
    void setFixedSliderHeight(double height);
    /// "always", "never" (in any case) or anything else for automatic. Does not redraw.
    void setShow(const QString& rule);
    void activate(bool active);
    void invalidate();
    void update() { redraw(); }
    void destroy();

    bool autoScroll = false;

    /// The thumb's range; for tests.
    double sliderTop() const;
    double sliderBottom() const;
    bool isSliding() const { return _slideScroll; }
    double width() const override;

protected:
    void construct() override;

private:
    bool isTextMode() const { return _textField != nullptr; }
    void buildParts();
    void wireParts();
    void redraw();
    bool applyVisibility();
    void sizeSlider();
    void placeSlider();
    void synchronize();
    double viewHeight() const;
    double contentHeight() const;
    double totalHeight() const;
    double sliderLength() const;
    double arrowStep() const;
    void startArrow(int direction);
    void startThumbDrag();
    void stopSlide();
    void pressTrack();
    void contentWheel(const display::MouseEvent& event);
    void textWheel(const display::MouseEvent& event);
    bool pointerOverBar() const;
    void applyMask();

    Ref<display::DisplayObject> _up, _down, _bgr, _slider;
    Ref<display::ScrollTextField> _textField;
    Ref<display::DisplayObject> _content, _mask, _wheelArea;
    bool _autoHide = false, _alwaysShown = false;
    bool _scrollable = false;
    double _xOffset = 0, _yOffset = 0, _topGap = 0, _bottomGap = 0;
    double _fixedHeight = 0;
    bool _hasFixedHeight = false;
    bool _active = true;
    bool _slideScroll = false;
    bool _isDraggingThumb = false;
    double _scrollOffset = 0;
    bool _isBuilt = false;
    Listener _frameListener;
};

} // namespace lm::nembrel
