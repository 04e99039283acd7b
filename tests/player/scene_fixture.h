/*
 * Loads a small lesson structure into a scene controller and records the messages that changes to
 * the scene post, so that panel tests can check both what is visible and what was announced. Tests
 * read the visible ids from the systems group, which holds every element of the structure.
 */
#pragma once

#include "animator/lang/locale.h"
#include "animator/structure/scene_element_controller.h"
#include "foundation/designpatterns/notification_center.h"
#include "platform/engine/view.h"
#include "scene_structure.h"
#include "support/accessibility_harness.h"

namespace lm::player::test {

/// The structure loaded, and what the bus hears about it.
class Scene : public lm::test::AccessibilityHarness {
public:
    // The listeners are added last, so nothing posted while the structure loads is recorded. The
    // name is captured by value because the loop variable changes with each round.
    Scene() {
        animator::Locale::loadLocaleData(Structure, "SCENEANIMATION");
        controller->loadStructure(Structure, {});
        controller->enableSelection();
        for (const auto* name :
             {"ON_MODIFIED_LPL_MODEL_VISUALIZATION", "ON_MODIFIED_LPL_MODEL_VISUALIZATION_BY_SETTINGS_PANEL",
              "LPLEVT___DESERIALIZE_STATE_START", "LPLEVT___DESERIALIZE_STATE_STOP"})
            NotificationCenter::addEventListener(Notification{name}, Owner::none(), [this, name] { posted << name; });
    }

    Ref<animator::ElementBase> element(const QString& id) const { return controller->model()->getElement(id); }
    Ref<animator::ElementGroup> group(const QString& path) const { return controller->getGroup(path); }
    // Lists ids in the order of the systems group. Tests that care only about the set compare them
    // in any order.
    QStringList visibleElements() const {
        QStringList ids;
        for (const auto& e : controller->systemsGroup()->descendants())
            if (e->visible())
                ids << e->id;
        return ids;
    }
    // Empties the record as it returns it, so each call gives only what was posted since the last
    // one.
    QStringList takePosted() { return std::exchange(posted, {}); }

    Ref<engine::View> view = make<engine::View>();
    // Must stay below the view, since members are initialised in the order of their declaration
    // and this one is built from it.
    Ref<animator::SceneElementController> controller = make<animator::SceneElementController>(view);
    QStringList posted;
};

} // namespace lm::player::test
