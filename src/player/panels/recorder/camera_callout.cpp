/*
 * Opens a popup with two rows on a button, to lock or unlock the camera, and reports the choice as
 * a bool. At most one `Chooser` is held in `current`, which keeps it alive while its popup is
 * open. A choice calls the handler and closes the callout; the CLOSE event then leads to
 * `Chooser::closed`, which releases everything.
 */
#include "player/panels/recorder/camera_callout.h"

#include "controls/lists/lm_list.h"
#include "controls/lists/option_renderers.h"
#include "foundation/util/texture_manager.h"
#include "platform/core/global.h"
#include "platform/kit/lists/list_collection.h"
#include "platform/kit/popups/callout.h"
#include "services/lang/term.h"

namespace lm::player {

namespace {

/// The open chooser, which owns what it made.
class Chooser : public Object {
public:
    Chooser(kit::Button& button, Callback<bool> handler)
        : button(&button), handler(std::move(handler)), textures(make<TextureManager>()) {}

    void open() {
        const auto row = [this](const char* word, const char* icon) {
            return make<CalloutListItem>(term(word).toUpper(), textures->createTexture(icon));
        };
        list = make<LMList>();
        list->setItemRendererType<CalloutListItemRenderer>();
        list->setSelectChildOnKeyDownOrUp(false);
        list->setHasElasticEdges(false);
        list->layout()->setUseVirtualLayout(false);
        list->setDataProvider(make<kit::ListCollection>(
            std::vector<Ref<kit::ListEntry>>{row(termKey("CAMERA_LOCKED"), "lpl-player-camera-locked-up"),
                                             row(termKey("CAMERA_UNLOCKED"), "lpl-player-camera-unlocked-up")}));
        // Attached after the rows are in place, so filling the list is not taken for a choice.
        list->on(LMList::CHANGE, this, &Chooser::choose);
        button->setIsSelected(true);
        callout = kit::Callout::show(list, *button);
        callout->on(kit::Callout::CLOSE, this, &Chooser::closed);
    }

    void choose() {
        const int index = list->selectedIndex();
        if (index < 0)
            return;
        // Row 0 is the locked one and gives true, row 1 gives false. The call must precede the
        // closing, since `closed` clears the handler.
        handler(index == 0);
        if (const auto open = callout.lock())
            open->close();
    }

    void closed();

    Weak<kit::Button> button;
    Callback<bool> handler;
    Ref<TextureManager> textures;
    Ref<LMList> list;
    Weak<kit::Callout> callout;
};

Global<Ref<Chooser>> current;

void Chooser::closed() {
    // Clearing `current` may drop the last other reference, and `dispose` is still to be called on
    // this object.
    const auto self = ref(this);
    if (const auto b = button.lock())
        b->setIsSelected(false);
    handler = {};
    list = nullptr;
    textures->dispose();
    // If another chooser has taken the place meanwhile, it stays.
    if (*current == self)
        current = nullptr;
    dispose();
}

} // namespace

void CameraCallout::show(kit::Button& button, Callback<bool> selectionHandler) {
    close();
    // Stored before it opens, so that `closed` finds it in `current` whenever the callout closes.
    current = make<Chooser>(button, std::move(selectionHandler));
    (*current)->open();
}

void CameraCallout::close() {
    // The local copy keeps the chooser alive while `closed` clears `current` during this call.
    if (const auto open = *current; open && open->callout)
        open->callout->close();
    current = nullptr;
}

void CameraCallout::closeAt(const kit::Button& button) {
    // A chooser opened on another button stays open.
    if (const auto open = *current; open && open->button.get() == &button)
        close();
}

bool CameraCallout::isOpen() {
    return *current != nullptr;
}

kit::Button* CameraCallout::rowAt(int index) {
    const auto open = *current;
    if (!open || !open->list)
        return nullptr;
    return dynamic_cast<kit::Button*>(open->list->rendererAt(index));
}

} // namespace lm::player
