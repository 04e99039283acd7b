#pragma once

#include "platform/kit/base/control.h"

namespace lm::kit {

class FocusManager;

/// Puts an object on top of a layer, by default the GPU stage; take it away like any child. While a modal one is there,
/// a clear overlay beneath it takes all other touches and the keyboard focus stays inside it. A layer that moves as a
/// whole (say, up above a soft keyboard) can hold pop-ups of its own, which move with it and lie beneath those of the
/// stage.
///
/// Answers the focus manager of a modal pop-up, which goes when the pop-up leaves the stage; null for one that is not
/// modal, or while focus management is off.
FocusManager* addPopUp(const Ref<display::Container>& popUp, bool isModal = true, display::Container* layer = nullptr);
/// Whether it is a pop-up with no modal one above it in its layer.
bool isTopLevelPopUp(const DisplayObject& popUp);

/// Where `addPopUp` announces each modal pop-up once it is on its layer, for pop-ups of other layers that must give way
/// to it.
class PopUpEvents final : public EventDispatcher {
public:
    static constexpr EventType<display::Container*> MODAL_ADDED{"modalPopUpAdded"};
};

PopUpEvents& popUpEvents();

} // namespace lm::kit
