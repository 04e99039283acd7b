#pragma once

#include "platform/kit/base/control.h"

#include <map>

namespace lm::display {
class Tween;
}

namespace lm::kit {

class ScreenNavigator;

/// A page of a navigator. Unless it overrides `draw`, it measures itself around its children.
class Screen : public Control {
public:
    Screen();

    /// Both are set before the screen joins the navigator; the owner is null again once it has left.
    ScreenNavigator* owner() const { return _owner.get(); }
    const QString& screenID() const { return _screenID; }

protected:
    void draw() override;

private:
    friend class ScreenNavigator;
    Weak<ScreenNavigator> _owner;
    QString _screenID;
};

/// How a navigator gets one of its screens.
class ScreenNavigatorItem : public Object {
public:
    /// A new screen each time it is shown, disposed when it is left.
    explicit ScreenNavigatorItem(Factory<DisplayObject> factory = {}) : _factory(std::move(factory)) {}
    /// Always this screen; the navigator disposes it only if it is on show when the navigator is disposed.
    explicit ScreenNavigatorItem(Ref<DisplayObject> screen) : _screen(std::move(screen)) {}

    virtual Ref<DisplayObject> getScreen() { return _screen || !_factory ? _screen : _factory(); }
    bool keepsScreen() const { return _screen != nullptr; }

private:
    Factory<DisplayObject> _factory;
    Ref<DisplayObject> _screen;
};

enum class ScreenTransition {
    None,
    Fade,
    /// A new screen slides in from the right; one that was shown on the way here slides back in from the left.
    SlidingStack,
};

/// Shows one screen at a time. For every screen, the first too: the new screen is added, TRANSITION_START and CHANGE
/// are raised, the transition plays, TRANSITION_COMPLETE is raised, and the old screen is removed. Without a transition
/// all that happens inside `showScreen`; with one it never ends there. A change during a transition finishes that at
/// once.
class ScreenNavigator : public Control {
public:
    static constexpr EventType<> TRANSITION_START{"transitionStart"};
    static constexpr EventType<> TRANSITION_COMPLETE{"transitionComplete"};

    /// What the navigator measures where it has no explicit size. Otherwise the screens get its size.
    enum class AutoSize { Stage, Content };

    ScreenNavigator();

    void addScreen(const QString& id, Ref<ScreenNavigatorItem> item) { _items[id] = std::move(item); }
    template <std::derived_from<DisplayObject> T>
    void addScreen(const QString& id) {
        addScreen(id, make<ScreenNavigatorItem>(Factory<DisplayObject>([] { return make<T>(); })));
    }
    bool hasScreen(const QString& id) const { return _items.contains(id); }
    /// A screen on show is taken away without a transition.
    void removeScreen(const QString& id);
    void removeAllScreens();

    /// Does nothing for the screen on show, and throws for an unknown id.
    Ref<DisplayObject> showScreen(const QString& id);
    const Ref<DisplayObject>& activeScreen() const { return _active.screen; }
    const QString& activeScreenID() const { return _active.id; }
    bool isInTransition() const { return _isInTransition; }

    void setTransition(ScreenTransition transition, double seconds = 0.4, const QString& ease = "easeInOut");
    void setAutoSize(AutoSize autoSize) { update(_autoSize, autoSize, Invalid::Size); }
    void setClipContent(bool clip) { update(_clipContent, clip, Invalid::Style); }

protected:
    void initialize() override;
    void draw() override;
    void onDispose() override;

private:
    struct Shown {
        QString id;
        Ref<DisplayObject> screen;
        bool isKept = false;
    };

    void playTransition(bool isGoingBack);
    void finishTransition();
    void takeAway(const Shown& shown);
    void sizeActiveScreen();

    std::map<QString, Ref<ScreenNavigatorItem>> _items;
    Shown _active;
    Shown _leaving;
    QStringList _trail;
    Ref<display::Tween> _tween;
    ScreenTransition _transition = ScreenTransition::None;
    double _seconds = 0;
    QString _ease;
    AutoSize _autoSize = AutoSize::Stage;
    bool _clipContent = false;
    bool _isInTransition = false;
};

} // namespace lm::kit
