#pragma once

#include "input/touch/touch_handler.h"
#include "platform/kit/base/control.h"

/// What several controls add to their base in the kit.
namespace lm {

/// The control has a `TouchHandler` over itself.
template <std::derived_from<kit::Control> Base>
class WithTouchHandler : public Base {
public:
    TouchHandler& touchHandler() const { return *_touchHandler; }

protected:
    void onDispose() override {
        _touchHandler->dispose();
        Base::onDispose();
    }

private:
    Ref<TouchHandler> _touchHandler = make<TouchHandler>(this);
};

inline constexpr double DisabledAlpha = 0.5;
inline constexpr double DisabledIconAlpha = 0.3;

/// The control is half transparent while it is disabled.
template <std::derived_from<kit::Control> Base>
class DimmedWhenDisabled : public Base {
public:
    void setIsEnabled(bool isEnabled) override {
        Base::setIsEnabled(isEnabled);
        this->setAlpha(isEnabled ? 1 : DisabledAlpha);
    }
};

} // namespace lm
