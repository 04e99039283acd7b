#pragma once

#include "foundation/tween/tween_promise.h"

namespace lm::slides {

class SlidesListPanel;

/// Moves the slides panel up and down at the stage's bottom edge: hidden below it, collapsed (only the top row of
/// buttons shows), or expanded. Positions are read when they are needed, so they follow the stage and the panel.
class ISlidesListPanelStatesController {
public:
    virtual ~ISlidesListPanelStatesController() = default;

    virtual bool isCollapsed() const = 0;
    virtual bool isHidden() const = 0;
    virtual SlidesListPanel* slidesListPanel() const = 0;
    virtual void setSlidesListPanel(SlidesListPanel* panel) = 0;
    /// Seconds.
    virtual double animationSpeed() const = 0;
    virtual void setAnimationSpeed(double seconds) = 0;
    virtual int yPositionForActualState() const = 0;
    virtual int yPositionShowState() const = 0;
    virtual int yPositionCollapsedState() const = 0;
    virtual int yPositionExpandedState() const = 0;
    virtual int yPositionHiddenState() const = 0;
    /// Puts a panel that is not moving where its state says.
    virtual void update() = 0;
    /// These three refuse while hidden, and answer null.
    virtual Ref<TweenPromise> toggle(bool tween = true) = 0;
    virtual Ref<TweenPromise> collapse(bool tween = true) = 0;
    virtual Ref<TweenPromise> expand(bool tween = true) = 0;
    virtual Ref<TweenPromise> hide(bool tween = true) = 0;
    virtual Ref<TweenPromise> show(bool tween = true, bool expandIfNecessary = false) = 0;
};

/// The panel's own states controller. Its slots hear the state's name ("collapsed", "expanded", "hidden", "visible"):
/// `onChangingState` when a move sets off towards another place, `onChangedState` when a move has ended.
class SlidesListPanelStatesController final : public AbstractPromise, public ISlidesListPanelStatesController {
public:
    static constexpr Action<QString> ON_CHANGING_STATE{"onChangingState"};
    static constexpr Action<QString> ON_CHANGED_STATE{"onChangedState"};

    SlidesListPanelStatesController& onChangingState(const Callback<QString>& slot);
    SlidesListPanelStatesController& onChangedState(const Callback<QString>& slot);

    bool isCollapsed() const override { return _isCollapsed; }
    bool isHidden() const override { return _isHidden; }
    SlidesListPanel* slidesListPanel() const override;
    void setSlidesListPanel(SlidesListPanel* panel) override;
    double animationSpeed() const override { return _animationSpeed; }
    void setAnimationSpeed(double seconds) override { _animationSpeed = seconds; }
    int yPositionForActualState() const override;
    int yPositionShowState() const override;
    int yPositionCollapsedState() const override;
    int yPositionExpandedState() const override;
    int yPositionHiddenState() const override;
    void update() override;
    Ref<TweenPromise> toggle(bool tween = true) override;
    Ref<TweenPromise> collapse(bool tween = true) override;
    Ref<TweenPromise> expand(bool tween = true) override;
    Ref<TweenPromise> hide(bool tween = true) override;
    Ref<TweenPromise> show(bool tween = true, bool expandIfNecessary = false) override;

    const QString& state() const { return _state; }
    bool isTweening() const { return _isTweening; }

private:
    Ref<TweenPromise> moveTo(const QString& state, int y, double seconds);

    Weak<SlidesListPanel> _panel;
    QString _state;
    double _animationSpeed = 0.4;
    bool _isCollapsed = false;
    bool _isHidden = false;
    bool _isTweening = false;
};

} // namespace lm::slides
