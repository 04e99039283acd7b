#pragma once

#include "platform/display/input/touch_event.h"
#include "platform/kit/base/control.h"

namespace lm::kit {

/// Fills the stage with a content that slides up to uncover a drawer beneath it. Code opens the drawer; code or a tap
/// on the content closes it. Other children may be added around the content, and stay where they are.
class Drawers : public Control {
public:
    /// After a tap on the content has begun to close the drawer.
    static constexpr EventType<> DISMISSED{"dismissed"};

    Drawers();

    const Ref<DisplayObject>& content() const { return _content; }
    void setContent(Ref<DisplayObject> content);
    /// It keeps its own height, and a control gets the full width.
    const Ref<DisplayObject>& bottomDrawer() const { return _drawer; }
    void setBottomDrawer(Ref<DisplayObject> drawer);
    void setIsBottomDrawerOpen(bool isOpen, double seconds = 0.25);

protected:
    void initialize() override;
    void draw() override;
    DisplayObject* hitContent(QPointF localPoint) override;

private:
    void onTouch(display::TouchEvent& event);

    Ref<DisplayObject> _content;
    Ref<DisplayObject> _drawer;
    Ref<Object> _slide;
    /// From 0 (closed) to 1.
    double _openness = 0;
    bool _isOpen = false;
};

} // namespace lm::kit
