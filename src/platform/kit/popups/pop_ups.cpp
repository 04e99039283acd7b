#include "platform/kit/popups/pop_ups.h"

#include "platform/core/errors.h"
#include "platform/core/global.h"
#include "platform/display/gpu_stage.h"
#include "platform/kit/base/focus_manager.h"

namespace lm::kit {
namespace {

/// Lies directly beneath a modal pop-up, takes every touch that reaches it, and goes when the pop-up goes.
class ModalOverlay final : public display::Sprite {
public:
    explicit ModalOverlay(display::Container& popUp) : _focusManager(FocusManager::push(popUp)) {
        popUp.on(REMOVED_FROM_STAGE, this, &ModalOverlay::dispose);
    }

    FocusManager* focusManager() const { return _focusManager.get(); }

protected:
    DisplayObject* hitContent(QPointF) override { return this; }
    void onDispose() override {
        disposeAndClear(_focusManager);
        Sprite::onDispose();
    }

private:
    Ref<FocusManager> _focusManager;
};

} // namespace

PopUpEvents& popUpEvents() {
    return singleton<PopUpEvents>();
}

FocusManager* addPopUp(const Ref<display::Container>& popUp, bool isModal, display::Container* layer) {
    if (!layer)
        layer = display::GpuStage::current();
    if (!layer || !layer->stage())
        throw Error("addPopUp: there is no stage.");
    const auto overlay = isModal ? layer->addChild(make<ModalOverlay>(*popUp)) : nullptr;
    layer->addChild(popUp);
    if (!overlay)
        return nullptr;
    popUpEvents().dispatch(PopUpEvents::MODAL_ADDED, popUp.get());
    return overlay->focusManager();
}

bool isTopLevelPopUp(const DisplayObject& popUp) {
    const display::Container* layer = popUp.parent();
    if (!popUp.stage() || !layer)
        return false;
    const auto& siblings = layer->children();
    return std::none_of(siblings.begin() + layer->childIndex(&popUp), siblings.end(),
                        [](const auto& sibling) { return as<ModalOverlay>(sibling) != nullptr; });
}

} // namespace lm::kit
