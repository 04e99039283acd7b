#pragma once

#include "platform/display/sprite.h"

namespace lm {
class LMMainMenubarButton;
}

namespace lm::lessons {

class IPlayerRecorderController;

/// The main 2D view of a lesson module. When it first reaches the stage it puts the player bar at its bottom (when
/// the application has wired one) and the model-switch button into the menu bar, which opens the lesson-model chooser.
/// The lesson-module base makes it in its start and destroys it before taking it away.
class MainUI : public display::Sprite {
public:
    static inline const QString SWITCH_MODEL_ICON = "menubar-button-switch-model";

    /// Null until the view has reached the stage, and in a program without bars.
    const Ref<IPlayerRecorderController>& player() const { return _player; }
    /// Null without a menu bar.
    const Ref<LMMainMenubarButton>& switchModelButton() const { return _switchButton; }
    /// The term of the button's tooltip for a module id; empty for a module that has none.
    static QString tooltipTermFor(const QString& moduleId);

    /// The button stays in the menu bar until the shell clears the module's buttons, but opens nothing any more.
    void destroy();

protected:
    void construct() override;
    void onDispose() override;

private:
    void build();
    void openChooser();

    Ref<IPlayerRecorderController> _player;
    Ref<LMMainMenubarButton> _switchButton;
};

} // namespace lm::lessons
