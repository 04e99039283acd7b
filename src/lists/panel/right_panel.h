#pragma once

#include "platform/kit/buttons/button.h"
#include "platform/kit/scrolling/scroll_container.h"

namespace lm {

class RightPanel;
class RightPanelGroup;

/// The handle along a panel's left side. Let go near an edge of the stage, it spreads or collapses the panel.
class PanelResizer final : public kit::Button {
public:
    explicit PanelResizer(RightPanel& panel);

    static double skinWidth();
    /// Judges the panel's width as after a drag.
    void update();

    bool keepsDrags() const override { return true; }

private:
    void onTouch(display::TouchEvent& event) override;
    void follow(double movement);
    void settle();
    double leftOnStage() const { return localToGlobal({}).x(); }

    Weak<RightPanel> _panel;
};

/// A scrolling column of `RightPanelGroup`s that slides in at the right edge of the stage, below the menu bar; modules
/// put their settings into it. It places itself and starts closed. Its left border lets touches through.
class RightPanel : public kit::ScrollContainer {
public:
    /// The full width, in pixels; -1 is 580 design pixels.
    explicit RightPanel(int width = -1, bool isResizeable = false);

    /// With the left border.
    int fullWidth() const { return _fullWidth; }
    /// Without the left border; but `setWidth` sets the full width.
    double width() const override;
    void setWidth(double width) override;
    /// The height follows the stage.
    void setHeight(double) override {}

    /// A strip at the stage's right edge that the panel's greatest width and the handle keep out of.
    int rightOffset() const { return _rightOffset; }
    void setRightOffset(int offset);
    bool isResizeable() const { return _handle && _handle->visible(); }
    void setIsResizeable(bool isResizeable);
    bool isOpen() const { return _isOpen; }
    /// Slides; a change asked for during a slide is dropped.
    void setIsOpen(bool isOpen);
    bool enableMouseWheel() const { return isWheelEnabled(); }
    void setEnableMouseWheel(bool isEnabled) { setIsWheelEnabled(isEnabled); }

    /// A button above the scrolled content.
    Ref<kit::Button> addTab(const QString& name);
    /// Whether the groups leave room for the handle is settled by the first.
    void addPanelGroup(const Ref<RightPanelGroup>& group);
    /// Places the groups again.
    void updateLayout();

    /// To a full width, which is kept between the handle's and the stage's.
    void animateWidth(double value, double seconds = 0.5);
    /// Moves the left edge to the right by that much, and raises RESIZE.
    void resizeBy(double offset);
    void expandToFullWidth();
    /// Collapses the panel to its handle; it stays open.
    void close();

protected:
    void initialize() override;
    QRectF hitArea() const override;
    virtual void alignOnStage();
    /// Each step of `animateWidth`, and its end.
    virtual void onAnimation() { dispatch(RESIZE); }
    virtual void onAnimationEnd() {}

private:
    void onStageResize();
    void slideTo(double x);
    void storeWidth(double width);
    double greatestWidth() const;
    double collapsedWidth() const;

    int _fullWidth = 0;
    int _rightOffset = 0;
    Ref<PanelResizer> _handle;
    Ref<Object> _widthAnimation;
    bool _isOpen = false;
    bool _isSliding = false;
    bool _isExpanded = false;
    bool _isExpanding = false;
};

} // namespace lm
