#pragma once

#include "controls/lists/lm_list.h"
#include "controls/lists/option_renderers.h"

namespace lm {

/// The list inside a menu's callout. The arrow keys move its focus and choose nothing.
class OptionList final : public LMList {
public:
    using Options = std::vector<Ref<CalloutListItem>>;

    /// An option with its label in capitals.
    static Ref<CalloutListItem> option(const QString& label, Ref<display::Texture> icon = nullptr);

    explicit OptionList(const Options& options);

    /// The handler gets the index of each option that becomes the selected one.
    void onChoice(const Callback<int>& handler);
};

/// Ready-made lists, for a callout of their own.
struct Collection {
    Collection() = delete;

    /// Save, and save as.
    static Ref<OptionList> saveOptions();
    /// To a social network, and to everyone.
    static Ref<OptionList> shareOptions();
};

} // namespace lm
