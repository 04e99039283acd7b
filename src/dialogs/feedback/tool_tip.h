#pragma once

#include "platform/core/global.h"
#include "platform/display/sprite.h"

namespace lm {

class TextBox;
class TweenObject;
namespace display {
class GpuStage;
}

/// A short text beside a control. Added to the stage, it waits, slides or fades in, is spoken, and later hides itself.
class ToolTip final : public display::Sprite {
public:
    /// From now on, resting the pointer on any object of that stage that has a `tooltip` shows it.
    static void enableOn(display::GpuStage& stage);

    /// The one that showed last, until 200 ms after its removal. While there is one, the next shows without waiting.
    static inline Global<Ref<ToolTip>> actualTooltip;

    explicit ToolTip(const QString& tooltip, const QString& speech = {});

    void showNow();
    void remove();
    void speakMe() const;

    /// Set both before the tooltip is added to the stage.
    Weak<display::DisplayObject> target;
    Ref<ToolTipProperties> settings;

private:
    void onAddedToStage();
    void place();
    void show();
    void onShown();
    void hide();
    void onDispose() override;

    QString _message;
    QString _spoken;
    Ref<TextBox> _box;
    QPointF _hiddenOffset;
    Ref<TweenObject> _tween;
    Timer _pendingShow;
    bool _hasShown = false;
};

} // namespace lm
