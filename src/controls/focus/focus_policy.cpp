/*
 * Hands the kit a set of callbacks that decide which controls take the focus, make the indicator,
 * scroll a focused control into view and announce it. It also registers a spoken role for link
 * buttons.
 */
#include "controls/focus/focus_policy.h"

#include "controls/focus/focus_skins.h"
#include "controls/text/interactive_text_field_text_renderer.h"
#include "input/accessibility/accessibility.h"
#include "input/accessibility/focus_manager_helper.h"
#include "platform/kit/base/focus_manager.h"
#include "platform/kit/scrolling/scroll_container.h"
#include "services/lang/term.h"

namespace lm {

void installFocusPolicy() {
    using Helper = FocusManagerHelper;
    kit::focusPolicy() = {
        .accepts = [](kit::Control& control) { return Helper::getAsFocusAble(&control) != nullptr; },
        .createIndicator = &FocusSkinFactory::create,
        .reveal =
            [](kit::Control& control) {
                // Climbs through the enclosing scroll containers from the inside out, so that
                // nested ones each reveal the control. A container scrolls only if the control is
                // inside its viewport, not merely inside the container.
                for (auto* container = Helper::getScrollContainerParent(&control); container;
                     container = Helper::getScrollContainerParent(container))
                    if (control.isWithin(&container->viewPort()))
                        Helper::adjustScrollContainerScroll(container, &control);
            },
        .focused = [](kit::Control& control,
                      kit::FocusCause cause) { Helper::announceFocus(control, cause == kit::FocusCause::Pointer); },
        .opened = [](display::Container& dialog) { Accessibility::sayOpened(dialog); },
    };
    // The role goes by type, so subclasses of LinkButton match too.
    Accessibility::addRole(
        [](const display::DisplayObject& object) { return dynamic_cast<const LinkButton*>(&object); },
        termKey("ROLE_LINK"));
}

} // namespace lm
