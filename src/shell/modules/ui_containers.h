#pragma once

#include "platform/display/sprite.h"

#include <array>

namespace lm {

class TweenObject;

/// A part of a module's 2D interface that the shell can show, hide and stack.
class IModuleUIContainer : public display::Sprite {
public:
    virtual void hide() = 0;
    virtual void show(bool expandIfNecessary = false) = 0;
    virtual void collapse() = 0;
    virtual void expand() = 0;

    /// Among its siblings. Without a parent they do nothing.
    void toTop();
    void toBottom() { toIndex(0); }
    void toIndex(int index);
};

/// One way in which a container comes or goes.
class IUIAnimationHandler : public Object {
public:
    virtual void start() = 0;
    /// Leaves the container as it is, without calling `onComplete`.
    virtual void stop() = 0;

    Weak<IModuleUIContainer> ui;
    /// In seconds.
    double animationSpeed = 0.4;
    Callback<> onComplete;
};

class UIFadeHandler final : public IUIAnimationHandler {
public:
    explicit UIFadeHandler(Weak<IModuleUIContainer> container, double endValue = 0);

    void start() override;
    void stop() override;

    /// The opacity to reach.
    double endValue;

private:
    Ref<TweenObject> _fade;
};

/// The container of a module's own interface, its `ui`. It fades out and in; either cancels the other.
class MainModuleUI : public IModuleUIContainer {
public:
    MainModuleUI();

    void hide() override;
    void show(bool expandIfNecessary = false) override;
    void collapse() override {}
    void expand() override {}

    Ref<IUIAnimationHandler> hideAnimation;
    Ref<IUIAnimationHandler> showAnimation;
    Ref<IUIAnimationHandler> collapseAnimation;
    Ref<IUIAnimationHandler> expandAnimation;

protected:
    void onDispose() override;
};

/// Five places for containers, shown and hidden together. A container that is put into a place comes to lie on top;
/// the one that it replaces leaves the set and is not disposed.
class UIContainers : public display::Sprite {
public:
    using Slot = Ref<IModuleUIContainer>;

    const Slot& leftContainer() const { return _slots[Left]; }
    const Slot& rightContainer() const { return _slots[Right]; }
    const Slot& topContainer() const { return _slots[Top]; }
    const Slot& bottomContainer() const { return _slots[Bottom]; }
    const Slot& mainContainer() const { return _slots[Main]; }
    void setLeftContainer(const Slot& container) { fill(Left, container); }
    void setRightContainer(const Slot& container) { fill(Right, container); }
    void setTopContainer(const Slot& container) { fill(Top, container); }
    void setBottomContainer(const Slot& container) { fill(Bottom, container); }
    void setMainContainer(const Slot& container) { fill(Main, container); }

    void hide();
    void show();

protected:
    void onDispose() override;

private:
    enum Place { Left, Right, Top, Bottom, Main };

    void fill(Place place, const Slot& container);

    std::array<Slot, 5> _slots;
};

} // namespace lm
