#pragma once

#include "controls/lists/extended_basic_item_renderer.h"
#include "controls/lists/lm_list.h"
#include "model/records/list_item.h"

namespace lm {
class IconButton;
class LMLabel;
class TextureManager;
namespace display {
class Quad;
class Stage;
} // namespace display
} // namespace lm

namespace lm::lessons {

/// A row of the drill-down lists of a lesson's scene elements: the item's label, an eye for an element's visibility,
/// an arrow into a group's own list. The owning list allows many selected rows; a row's selection is its item's
/// visibility, or for a `selectOnToggle` item the selection of its scene element (`elementBase`, else `data`).
///
/// The row changes nothing in the scene: it raises TOGGLE_VISIBILITY, TOGGLE_SELECTION and ON_ITEM_ICON_TOUCH, with
/// itself as data, and the owner changes the scene and the items and refreshes the rows. A tap on the label of a
/// visible element selects the element instead of hiding it. Refreshing a row from its item raises nothing.
class UIListViewsItemRenderer final : public ExtendedBasicItemRenderer, public IListItemRendererCustomFocusAction {
public:
    using RowEvent = EventType<Ref<UIListViewsItemRenderer>>;
    static constexpr RowEvent TOGGLE_VISIBILITY{"toggle_visibility"};
    static constexpr RowEvent TOGGLE_SELECTION{"toggle_selection"};
    static constexpr RowEvent ON_ITEM_ICON_TOUCH{"onItemIconTouch"};

    static constexpr double RowHeight = 88;

    UIListViewsItemRenderer();

    /// Null when the row's data is no `ListItem`.
    Ref<ListItem> model() const { return dataAs<ListItem>(); }
    /// Whether the item may be selected; none means always. The owner sets it, and outlives the row.
    std::function<bool(const ListItem&)> callbackAllowSelection;

    void setIsSelected(bool isSelected) override;
    bool executeCustomActionForKeyEvent(display::KeyboardEvent& event) override;

    /// For tests and the owner: what shows.
    const Ref<IconButton>& eye() const { return _eye; }
    const Ref<IconButton>& arrow() const { return _arrow; }
    const Ref<LMLabel>& label() const { return _label; }
    bool showsHighlight() const;
    bool showsSeparator() const;
    bool showsMarker() const;
    bool showsBottomLine() const;

protected:
    void commitData() override;
    void postLayout() override;
    bool allowTouchProcessing(const display::TouchEvent& event) override;
    void onSelected() override;
    void onUnSelected() override;
    void onScrollStart() override;
    void onScrollComplete() override;
    void onFocusIn(kit::FocusCause cause) override;
    void onFocusOut() override;
    void onDispose() override;

private:
    void onStageKeyDown(display::KeyboardEvent& event);
    void onStageKeyUp(display::KeyboardEvent& event);
    void stopHearingKeys();
    bool allowsSelection(const ListItem& item) const;
    bool linkedElementSelected() const;
    /// Whether the item counts as selected for the row's flag: its visibility, or its element's selection.
    bool flagOf(const ListItem& item) const;
    void applyItem();
    void refreshLook();
    void updateEye();
    void openGroup();
    void raise(const RowEvent& event);

    Ref<TextureManager> _textures;
    Ref<display::Quad> _background;
    Ref<display::Quad> _highlight;
    Ref<display::Quad> _bottomLine;
    Ref<display::Quad> _separator;
    Ref<display::Quad> _marker;
    Ref<LMLabel> _label;
    Ref<IconButton> _eye;
    QString _eyeIcon;
    Ref<IconButton> _arrow;
    Weak<display::DisplayObject> _touched;
    Weak<display::Stage> _keyStage;
    bool _isCommitting = false;
    bool _isSpaceDown = false;
    double _inset;
};

} // namespace lm::lessons
