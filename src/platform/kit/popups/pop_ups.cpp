#include "platform/kit/popups/pop_ups.h"

#include "platform/core/errors.h"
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

void addPopUp(const Ref<display::Container>& popUp, bool isModal) {
    auto* stage = display::GpuStage::current();
    if (!stage)
        throw Error("addPopUp: there is no stage.");
    if (isModal)
        stage->addChild(make<ModalOverlay>(*popUp));
    stage->addChild(popUp);
}

bool isTopLevelPopUp(const DisplayObject& popUp) {
    const display::Container* stage = popUp.stage();
    if (!stage || popUp.parent() != stage)
        return false;
    const auto& layers = stage->children();
    return std::none_of(layers.begin() + stage->childIndex(&popUp), layers.end(),
                        [](const auto& layer) { return as<ModalOverlay>(layer) != nullptr; });
}

} // namespace lm::kit
