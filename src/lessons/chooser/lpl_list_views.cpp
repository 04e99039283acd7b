/*
 * Turns a tree of list items into sliding pages of picture tiles and reports what the user picks.
 * Setting the items walks the tree once, registers a page factory for each group and writes the
 * page's id into the group's `guid`. A picked tile goes from the grid through the page's callback
 * to `choose`, where a filled `guid` means a group and an empty one a model. A group's page is
 * shown before its event goes out. `_allowsPageChange` links the steps: `showScreen` clears it,
 * and the end of the slide sets it again.
 */
#include "lessons/chooser/lpl_list_views.h"

#include "controls/text/lm_label.h"
#include "foundation/globals/globals.h"
#include "input/accessibility/accessibility.h"
#include "input/speech/text_to_speech.h"
#include "lists/tiles/tile_grid.h"
#include "platform/codec/digests.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/quad.h"
#include "platform/display/sliced_image.h"
#include "platform/kit/base/focus_manager.h"
#include "platform/kit/layout/layout.h"
#include "theme/textures.h"

namespace lm::lessons {

namespace {

// The tile size repeats `LPLListItemRenderer::Size`. Change both together: the columns are counted
// with these numbers, while the tile sizes itself with the other.
constexpr double TileWidth = 408, TileHeight = 388, SideMargin = 200;

// Empty for a model, whose data is no list. Entries that are not list items are left out, so the
// page id counts only the children that get a tile.
ListItems childrenOf(const ListItem& group) {
    ListItems children;
    if (group.data.isList())
        for (const auto& child : group.data.items())
            if (const auto item = child.asObject<ListItem>())
                children.push_back(item);
    return children;
}

} // namespace

LPLListViews::Properties LPLListViews::listProperties() {
    return listProperties(stelkStage().stageWidth());
}

// At scale 1 the gap is 40, so three columns need a stage of 3 * 408 + 4 * 40 + 200 = 1584 and two
// need 1136. A stage of 1200 gets two: width 2 * 408 + 3 * 40 = 936, free space 120, height 856.
LPLListViews::Properties LPLListViews::listProperties(double stageWidth) {
    const double u = uiScale();
    const double g = std::floor(40 * u), t = TileWidth * u, side = SideMargin * u;
    const int columns = stageWidth >= 3 * t + 4 * g + side ? 3 : stageWidth >= 2 * t + 3 * g + side ? 2 : 1;
    return {.width = columns * t + (columns + 1) * g,
            .height = 2 * TileHeight * u + 2 * g,
            .gap = g,
            .freeSpace = (columns + 1) * g};
}

LPLListViews::LPLListViews(double width, double height) {
    setSize(width > 0 ? width : 100, height > 0 ? height : 100);
    setClipContent(true);
}

void LPLListViews::initialize() {
    ScreenNavigator::initialize();
    on(TRANSITION_COMPLETE, this, [this] { _allowsPageChange = true; });
}

void LPLListViews::setListItems(ListItems items, const QString& name) {
    if (items == _items)
        return;
    removeAllScreens();
    // Ids left over from the old pages would make `pageIdOf` number groups that no longer have a
    // namesake.
    _pageIds.clear();
    _items = std::move(items);
    // A slide of the old pages may have left this false, and then `showScreen(MAIN)` below would
    // refuse the first page.
    _allowsPageChange = true;
    if (_items.empty())
        return;
    registerPages(MAIN, _items, name);
    // The first page is there at once; later ones slide.
    setTransition(kit::ScreenTransition::None);
    showScreen(MAIN);
    setTransition(kit::ScreenTransition::SlidingStack, 0.4, "easeInOut");
    _allowsPageChange = true;
}

// Hashes the label followed by the child count. "Verbs" with 3 children gives "Verbs3", and a
// second such group "Verbs3#2". The loop also parts "A1" with 2 children from "A" with 12, since
// both give "A12".
QString LPLListViews::pageIdOf(const ListItem& group) {
    const QString base = group.label + QString::number(childrenOf(group).size());
    QString id = QString::fromLatin1(codec::md5(base.toUtf8()).toHex());
    // Two groups of the same name and size would share a page: number the later ones.
    for (int copy = 2; _pageIds.contains(id); ++copy)
        id = QString::fromLatin1(codec::md5((base + '#' + QString::number(copy)).toUtf8()).toHex());
    return id;
}

// Goes depth first and enters each id before looking at the children, so that `pageIdOf` sees all
// the ids given so far. The pages themselves are built later, by the factory.
void LPLListViews::registerPages(const QString& id, const ListItems& items, const QString& name) {
    _pageIds.insert(id);
    // The navigator keeps the factories, so a strong reference to itself in them would be a cycle
    // that keeps it alive.
    const Weak<LPLListViews> self(ref(this));
    addScreen(id, make<kit::ScreenNavigatorItem>(kit::Factory<display::DisplayObject>([self, items, name] {
                  const auto views = self.lock();
                  return make<LPLListScreen>(
                      items, views ? Callback<Ref<ListItem>>(views, &LPLListViews::choose) : Callback<Ref<ListItem>>(),
                      name);
              })));
    for (const auto& item : items) {
        if (!item->data.isList())
            continue;
        // Models are skipped above and get no `guid` here; `choose` tells them from groups by
        // that.
        item->guid = pageIdOf(*item);
        registerPages(item->guid, childrenOf(*item), item->label);
    }
}

// True also when the page is the active one already; nothing slides then, but
// `switchToListItemView` still reports the group.
bool LPLListViews::showScreen(const QString& id) {
    if (!_allowsPageChange || !hasScreen(id))
        return false;
    if (id == activeScreenID())
        return true;
    _allowsPageChange = false;
    // The keys that worked in the list of the page going out go on in the list of the page coming in.
    kit::Control* focused = kit::FocusManager::focusedControl();
    // Where the focus is must be found out before the navigator changes the active screen.
    const auto* leaving = as<display::Container>(activeScreen()).get();
    const bool keepsFocus = focused && leaving && leaving->contains(focused);
    const auto cause = focused && focused->showsFocus() ? kit::FocusCause::Keyboard : kit::FocusCause::Pointer;
    const auto shown = as<LPLListScreen>(ScreenNavigator::showScreen(id));
    if (shown) {
        shown->scrollUp();
        if (const auto manager = keepsFocus ? kit::FocusManager::of(*shown) : nullptr)
            manager->setFocus(shown->grid().get(), cause);
    }
    // Without a slide, as for the first page, the next change is allowed at once instead of
    // waiting for TRANSITION_COMPLETE.
    if (!isInTransition())
        _allowsPageChange = true;
    return true;
}

void LPLListViews::switchToListItemView(const Ref<ListItem>& item) {
    if (item && showScreen(item->guid))
        dispatch(ON_SELECTED_GROUP, item);
}

void LPLListViews::choose(const Ref<ListItem>& item) {
    if (!item->guid.isEmpty())
        switchToListItemView(item);
    else
        dispatch(ON_SELECTED_MODEL, item);
}

void LPLListViews::onDispose() {
    _items.clear();
    _pageIds.clear();
    removeAllScreens();
    ScreenNavigator::onDispose();
}

LPLListScreen::LPLListScreen(ListItems items, Callback<Ref<ListItem>> onChoose, const QString& name)
    : _items(std::move(items)) {
    // Items of another type are dropped. `onChoose` is empty when the navigator was gone as the
    // page was built, and a pick then does nothing.
    const Callback<kit::Item> pick(this, [onChoose](const kit::Item& item) {
        if (const auto chosen = as<ListItem>(item); chosen && onChoose)
            onChoose(chosen);
    });
    _grid = addChild(make<TileGrid>([] { return make<LPLListItemRenderer>(); }, pick));
    _grid->setSpeech(name);
    const double gap = LPLListViews::listProperties().gap;
    auto& rows = _grid->rows();
    rows.setGap(gap);
    // No padding on the right, because the width from `listProperties` already holds that gap: at
    // scale 1, 40 + 3 * 408 + 2 * 40 = 1344 of 1384 leaves 40.
    rows.setPadding({.top = gap, .right = 0, .bottom = 60 * uiScale(), .left = gap});
    rows.setHorizontalAlign(kit::HAlign::Left);
    rows.setTileHorizontalAlign(kit::HAlign::Left);
    _grid->setDataProvider(make<kit::ListCollection>(std::vector<kit::Item>(_items.begin(), _items.end())));
}

void LPLListScreen::draw() {
    _grid->setSize(width(), height());
}

void LPLListScreen::scrollUp() {
    _grid->scrollToPosition(0, 0);
}

// Children are painted in the order they are added, so the border and the line lie over the fill.
// At scale 1 the frame is 382 by 362 at (4, 2), and the area below the name 382 by 290 at (4, 74).
LPLListItemRenderer::LPLListItemRenderer() {
    const double u = uiScale();
    const QRectF tile(QPointF(), Size * u);
    const QRectF frame(4 * u, 2 * u, tile.width() - 26 * u, tile.height() - 26 * u);
    const QRectF below(frame.left(), HeaderBottom * u, frame.width(), frame.bottom() - HeaderBottom * u);
    setSize(tile.width(), tile.height());

    kit::place(addChild(make<display::Scale9Image>(textures().fileBackgroundSkinTextures)).get(), tile);
    _fill = addChild(make<display::Quad>(below.width(), below.height(), 0xF2F7FD));
    _fill->setPosition(below.topLeft());
    const auto border = addChild(make<display::Scale9Image>(textures().whiteBorderSkinTextures));
    border->setColor(0x000000);
    border->setTouchable(false);
    kit::place(border.get(), frame);
    const auto line = addChild(make<display::Quad>(frame.width(), 1, 0x000000));
    line->setPosition(frame.left(), HeaderBottom * u);
    _label = addChild(make<LMLabel>(40 * u, 0x000000));
    _label->setUseBitmapFonts(true);
    // As far from the frame's right edge as from its left, so that a long name ends clear of the border.
    _label->setMaximalWidth(frame.width() - 2 * (24 * u - frame.left()));
    _label->setX(24 * u);
}

void LPLListItemRenderer::draw() {
    TileRenderer::draw();
    const auto item = dataAs<ListItem>();
    // The tile is filled only when its item changes; a new label or texture on the same item does
    // not show. The weak reference keeps no item alive.
    if (std::exchange(_shown, item) == item.get())
        return;
    const double u = uiScale();
    _label->setText(item && owner() ? item->label : QString());
    // The label's height is needed for centring and is only up to date after this. In the band
    // from 2 to 74, a label 46 high lands at 15.
    _label->validate();
    _label->setY(std::round(2 * u + (HeaderBottom * u - 2 * u - _label->height()) / 2));
    setSpeech(_label->text());
    const auto texture = item ? item->texture : nullptr;
    if (texture && !_picture) {
        // Between the fill and the frame.
        _picture = make<display::Image>(texture);
        addChildAt(_picture, childIndex(_fill.get()) + 1);
    }
    if (_picture) {
        // The image is kept and hidden for an item without a texture, ready for the next one that
        // has it.
        _picture->setVisible(texture != nullptr);
        if (!texture)
            return;
        _picture->setTexture(texture);
        // Whole and undistorted, in the middle of the area below the name.
        const QSizeF area = _fill->bounds().size(), fitted = texture->size().scaled(area, Qt::KeepAspectRatio);
        // A square texture of 300 in the area of 382 by 290 becomes 290 by 290 and moves 46 to the
        // right of the fill's edge.
        _picture->setSize(fitted.width(), fitted.height());
        _picture->setPosition(_fill->x() + std::round((area.width() - fitted.width()) / 2),
                              _fill->y() + std::round((area.height() - fitted.height()) / 2));
    }
}

void LPLListItemRenderer::setIsSelected(bool isSelected) {
    // Spoken only on the change to selected, so the old state must be read before the base class
    // stores the new one.
    if (isSelected && !this->isSelected() && Accessibility::SPEAK_ON_BUTTON_CLICK_FOCUS())
        speak(_label->text());
    TileRenderer::setIsSelected(isSelected);
}

} // namespace lm::lessons
