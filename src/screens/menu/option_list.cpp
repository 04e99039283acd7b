/*
 * Sets up the list used inside the menus and offers two ready-made ones. Options go in as a
 * collection at construction, and a choice comes out as an index through the change event.
 */
#include "screens/menu/option_list.h"

#include "foundation/globals/globals.h"
#include "services/lang/word.h"
#include "theme/textures.h"

namespace lm {

Ref<CalloutListItem> OptionList::option(const QString& label, Ref<display::Texture> icon) {
    return make<CalloutListItem>(label.toUpper(), std::move(icon));
}

OptionList::OptionList(const Options& options) {
    setItemRendererType<CalloutListItemRenderer>();
    setSelectChildOnKeyDownOrUp(false);
    setHasElasticEdges(false);
    // The list is as wide as its widest row, so every row must be measured.
    layout()->setUseVirtualLayout(false);
    setDataProvider(make<kit::ListCollection>(options));
}

void OptionList::onChoice(const Callback<int>& handler) {
    // Clearing the selection also raises a change, with the index -1. It is held back, since
    // handlers use the index to look up an entry, and FileMenuScreen clears its selection from
    // within the handler.
    on(CHANGE, this, [this, handler] {
        if (selectedIndex() >= 0)
            handler(selectedIndex());
    });
}

Ref<OptionList> Collection::saveOptions() {
    return make<OptionList>(OptionList::Options{OptionList::option(Word::SAVE()), OptionList::option(Word::SAVE_AS())});
}

Ref<OptionList> Collection::shareOptions() {
    return make<OptionList>(OptionList::Options{OptionList::option(Word::FACEBOOK(), textures().iconFacebookTexture),
                                                OptionList::option(Word::PUBLISH(), textures().iconPublishTexture)});
}

} // namespace lm
