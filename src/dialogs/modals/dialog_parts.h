#pragma once

#include "controls/buttons/lm_button.h"
#include "controls/text/lm_label.h"
#include "foundation/layout/box_layout.h"

/// What dialogs are put together from. Each part is added to `content` and measured.
namespace lm::dialog {

/// Yellow goes on, red backs out. A button that fits its label has no default width.
enum class Tone { Yellow, Red };
enum class Width { Default, FitsLabel };

Ref<LMButton> addButton(display::Container& content, Tone tone, const QString& label, Callback<> onTriggered,
                        Width width = Width::Default);
Ref<LMButton> addCancelButton(display::Container& content, Callback<> onTriggered);
Ref<LMLabel> addTitle(display::Container& content, const QString& text);

/// Snaps to pixels and centres its items. The gap is in design pixels, as are the spacer's.
Ref<VerticalLayout> centredColumn(double gap);
Ref<Spacer> spacer(double height);

} // namespace lm::dialog
