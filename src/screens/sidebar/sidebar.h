#pragma once

#include "shell/panels.h"

namespace lm {

class ControllerBar;
class ControllerBarEvent;
class OptionList;
class TweenObject;

namespace kit {
class Button;
class Callout;
} // namespace kit

/// The column of file and view actions at the left edge, for modules that ask for it. It slides in and out beside a
/// handle. Besides the `SidebarEvent`s it raises each `ControllerBarEvent::SELECTED` of its bar before it acts;
/// preventing the default keeps it from acting.
class Sidebar final : public display::Sprite, public ISidebar {
public:
    enum class Item { New, Open, Save, Record, Screenshot, Info, Help, InteractionMode, BackgroundSwitch };

    /// That of the application screen, or null.
    static Sidebar* instance();

    /// With the items that suit the module which the screen loads.
    Sidebar();

    bool has(Item item) const;
    /// The first four return to their places, the others go to the end.
    void setHas(Item item, bool isPresent);
    /// By the event name: "new", "open", "save", "record", "screenshot", "info", "help", "touch" or "bgrswitch".
    void enableButton(const QString& event, bool isEnabled);
    void setIsSaveButtonEnabled(bool isEnabled) override { enableButton("save", isEnabled); }

    void show();
    void hide() override;
    /// At once, and without an event.
    void setShowState() { jumpTo(0); }
    void setHideState();
    void removeFromStage() override;
    void backToStage() override;

    void layOut() override;
    DisplayObject& view() override { return *this; }
    ControllerBar& bar() const { return *_bar; }
    kit::Button& handle() const { return *_handle; }

private:
    void onDispose() override;
    void act(const ControllerBarEvent& event);
    void offer(const Ref<OptionList>& options, const ControllerBarEvent& press, const Callback<int>& onChoice);
    void chooseInteractionMode(int index);
    void slideTo(double x, const Callback<>& onArrival = {});
    void jumpTo(double x);
    double hiddenX() const;

    Ref<ControllerBar> _bar;
    Ref<kit::Button> _handle;
    Weak<kit::Callout> _callout;
    Ref<TweenObject> _slide;
    /// Where the bar stands, or is going, while it is on the stage.
    double _restingX = 0;
};

} // namespace lm
