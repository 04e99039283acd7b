#pragma once

#include "platform/display/sprite.h"

namespace lm {

class LMList;
class ModuleInfo;

namespace display {
class Quad;
}

/// The column of module names at the left of the files page. It fills itself when it first reaches the stage, and again
/// when the developer settings change.
class AppsList final : public display::Sprite {
public:
    AppsList();

    /// An index given before the column is filled is applied then, without a report.
    int selectedIndex() const;
    void setSelectedIndex(int index);
    Ref<ModuleInfo> selectedItem() const;
    Ref<ModuleInfo> getItemAt(int index) const;

    void setEnabled(bool isEnabled);
    /// Fits the column to the stage's height.
    void layout();

    /// Null when the selection was taken away.
    Callback<Ref<ModuleInfo>> onAppSelection;

private:
    void fill();
    void report();
    void onDeveloperSettingsChanged();

    Ref<display::Quad> _background;
    Ref<display::Quad> _edge;
    Ref<LMList> _list;
    int _selectedIndex = -1;
};

} // namespace lm
