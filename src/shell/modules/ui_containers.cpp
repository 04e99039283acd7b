/*
 * Moves containers among their siblings, fades a module's interface in and out, and manages the
 * set of five places. A fade runs from `start` to `onComplete` unless `stop` drops it.
 */
#include "shell/modules/ui_containers.h"

#include "foundation/tween/tween_util.h"

namespace lm {

void IModuleUIContainer::toTop() {
    if (parent())
        toIndex(parent()->numChildren());
}

void IModuleUIContainer::toIndex(int index) {
    if (parent())
        parent()->setChildIndex(ref(this), index);
}

UIFadeHandler::UIFadeHandler(Weak<IModuleUIContainer> container, double endValue) : endValue(endValue) {
    ui = std::move(container);
}

void UIFadeHandler::start() {
    // Drops a running fade first, so that two never work on the opacity at once.
    stop();
    if (ui && !isDisposed())
        _fade = TweenUtil::fade(ui, endValue, animationSpeed, {this, [this] { onComplete(); }});
}

void UIFadeHandler::stop() {
    disposeAndClear(_fade);
}

MainModuleUI::MainModuleUI()
    : hideAnimation(make<UIFadeHandler>(this, 0)), showAnimation(make<UIFadeHandler>(this, 1)) {
    // The container turns invisible only when the fade has ended.
    hideAnimation->onComplete = {this, [this] { setVisible(false); }};
}

void MainModuleUI::hide() {
    if (isDisposed())
        return;
    showAnimation->stop();
    hideAnimation->start();
}

void MainModuleUI::show(bool) {
    if (isDisposed())
        return;
    // Must come before the container is made visible: a fade-out left running would end by hiding
    // it again.
    hideAnimation->stop();
    setVisible(true);
    showAnimation->start();
}

void MainModuleUI::onDispose() {
    for (auto* animation : {&hideAnimation, &showAnimation, &collapseAnimation, &expandAnimation})
        disposeAndClear(*animation);
    IModuleUIContainer::onDispose();
}

void UIContainers::fill(Place place, const Slot& container) {
    // Putting the same container into its place again does not remove it.
    if (_slots[place] != container)
        removeChild(std::exchange(_slots[place], container));
    if (container && container->parent() != this)
        addChild(container);
}

void UIContainers::hide() {
    // The loop runs over a copy that holds references, so a container may change the places while
    // it hides.
    for (const Slot& container : std::array(_slots))
        if (container)
            container->hide();
}

void UIContainers::show() {
    for (const Slot& container : std::array(_slots))
        if (container)
            container->show();
}

void UIContainers::onDispose() {
    for (Slot& container : _slots)
        disposeAndClear(container);
    Sprite::onDispose();
}

} // namespace lm
