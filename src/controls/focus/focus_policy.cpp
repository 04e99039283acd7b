#include "controls/focus/focus_policy.h"

#include "controls/focus/focus_skins.h"
#include "input/accessibility/focus_manager_helper.h"
#include "platform/kit/base/focus_manager.h"
#include "platform/kit/scrolling/scroll_container.h"

namespace lm {

void installFocusPolicy() {
    using Helper = FocusManagerHelper;
    kit::focusPolicy() = {
        .accepts = [](kit::Control& control) { return Helper::getAsFocusAble(&control) != nullptr; },
        .createIndicator = &FocusSkinFactory::create,
        .reveal =
            [](kit::Control& control) {
                for (auto* container = Helper::getScrollContainerParent(&control); container;
                     container = Helper::getScrollContainerParent(container))
                    if (control.isWithin(&container->viewPort()))
                        Helper::adjustScrollContainerScroll(container, &control);
            },
        .focused = [](kit::Control& control,
                      kit::FocusCause cause) { Helper::announceFocus(control, cause == kit::FocusCause::Pointer); },
    };
}

} // namespace lm
