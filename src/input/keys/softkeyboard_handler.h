#pragma once

#include "platform/display/display_object.h"

namespace lm {

class Tween;

/// Slides the interface up while a device's soft keyboard would cover the focused text field, and back afterwards.
class SoftkeyboardHandler : public Object {
public:
    static SoftkeyboardHandler& getInstance();

    /// Starts listening to the native stage; a second call changes nothing.
    void init();

    /// Slides along with the root of the 2D interface; the shell sets it.
    Weak<display::DisplayObject> view3D;

private:
    void onActivate();
    void panFor(const display::DisplayObject& field);
    void watchFocus();
    void reset();
    void moveTo(double y, bool animated);

    std::vector<Ref<Tween>> _tweens;
};

} // namespace lm
