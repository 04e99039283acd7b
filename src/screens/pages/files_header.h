#pragma once

#include "controls/buttons/icon_buttons.h"
#include "controls/buttons/toggle_buttons.h"
#include "controls/text/search_input.h"
#include "screens/pages/file_query.h"

namespace lm {

class LMLabel;
class ModuleInfo;
class UILayoutGroup;

/// What stands over the grid of the files page: the module's name, the action buttons, and a bar with the tabs, the
/// sort toggle and the search field. Give it a width; its screen gives it its actions.
class FilesHeader final : public kit::Control {
public:
    FilesHeader();

    /// Offers the tabs that suit the module, and selects the first of them.
    void setModule(Ref<ModuleInfo> module);
    FileQuery::Kind selectedTab() const;
    /// Swaps the action buttons, and locks the bar.
    void setEditing(bool isEditing);

    const std::array<Ref<ToggleButton>, 3>& tabs() const { return _tabs; }
    SortButton& btnSort() const { return *_btnSort; }
    SearchInput& searchField() const { return *_search; }
    TransparentButton& btnOpen() const { return *_btnOpen; }
    TransparentButton& btnDelete() const { return *_btnDelete; }
    TransparentButton& btnConfirmDelete() const { return *_btnConfirmDelete; }
    TransparentButton& btnCancel() const { return *_btnCancel; }

private:
    void buildTabBar();
    void buildActionRow();
    void relabel();
    void draw() override;

    Ref<ModuleInfo> _module;
    Ref<LMLabel> _moduleName;
    Ref<DisplayObject> _upperLine, _barBackground, _lowerLine;
    /// By `FileQuery::Kind`.
    std::array<Ref<ToggleButton>, 3> _tabs;
    Ref<SortButton> _btnSort;
    Ref<SearchInput> _search;
    Ref<UILayoutGroup> _actionRow;
    Ref<TransparentButton> _btnOpen, _btnConfirmDelete, _btnDelete, _btnCancel;
};

} // namespace lm
