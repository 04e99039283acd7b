#pragma once

#include "lists/tiles/tile_renderer.h"
#include "model/records/list_item.h"
#include "platform/display/sprite.h"

namespace lm {
class LMLabel;
class LMList;
class TextureManager;
namespace display {
class Image;
class Quad;
} // namespace display
} // namespace lm

namespace lm::lessons {

/// The groups that the user went through in the model chooser, in one scrolling row. Choosing an earlier one raises
/// ON_SELECTED; it becomes current only when the chooser accepts it with `backTo`.
class LPLBreadcrumb : public display::Sprite {
public:
    static constexpr EventType<Ref<ListItem>> ON_SELECTED{"onSelecetedLPLBreadcrumb"};

    LPLBreadcrumb();

    const Ref<ListItem>& selectedItem() const { return _current; }
    std::vector<Ref<ListItem>> entries() const;
    /// Appends the item and scrolls to the end; an item that is an entry already changes nothing.
    void addItem(const Ref<ListItem>& item);
    /// Cuts the entries after the item, which becomes current.
    void backTo(const Ref<ListItem>& item);
    void setSize(double width, double height) override;
    const Ref<LMList>& list() const { return _list; }

protected:
    void onDispose() override;

private:
    void setEntries(const std::vector<Ref<ListItem>>& entries);
    void onChange();

    Ref<LMList> _list;
    Ref<ListItem> _current;
};

/// One entry: the group's name, underlined under the pointer, and an arrow towards the next entry.
class LPLBreadcrumbItemRenderer final : public TileRenderer {
public:
    LPLBreadcrumbItemRenderer();

    bool showsArrow() const;

protected:
    void draw() override;
    void onPointerChange() override;
    void onDispose() override;

private:
    Ref<TextureManager> _textures = make<TextureManager>();
    Ref<LMLabel> _label;
    Ref<display::Quad> _underline;
    Ref<display::Image> _arrow;
};

} // namespace lm::lessons
