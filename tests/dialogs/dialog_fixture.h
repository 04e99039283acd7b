/*
 * Sets up what dialogs need before a test body runs: English texts, a root sprite, the flag that
 * the stage is ready, and the focus manager. Callbacks and notifications then write their names
 * into one list, in the order they arrive, for tests to compare.
 */
#pragma once

#include "dialogs/modals/modal.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/shell_state.h"
#include "platform/kit/base/focus_manager.h"
#include "services/lang/language.h"
#include "support/find.h"
#include "support/themed_harness.h"

namespace lm::test {

/// The theme, and the little of the shell that dialogs stand on.
class DialogFixture : public ThemedHarness {
public:
    DialogFixture() {
        Language::load();
        Language::forAbbreviation("en")->activate();
        shellState().root = show(make<display::Sprite>());
        shellState().isGpuStageReady = true;
        kit::FocusManager::enable(stage());
    }

    /// A callback that leaves its name in `calls`.
    Callback<> note(const QString& name) {
        return {_alive, [this, name] { calls << name; }};
    }
    void noteNotification(const Notification& type) { NotificationCenter::bus().addListener(type, note(type.text())); }

    void clickButton(const QString& label) {
        // A dialog opened just before gets its frames here, so that its buttons are there to be
        // found and laid out when clicked.
        advanceFrames();
        const auto button = findButton(stage(), label);
        ASSERT_TRUE(button) << label.toStdString();
        click(button);
    }

    QStringList calls;

private:
    Ref<Object> _alive = make<Object>();
};

} // namespace lm::test
