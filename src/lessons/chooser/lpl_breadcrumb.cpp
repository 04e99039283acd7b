/*
 * Shows the path through the chooser as a row of steps to choose from. The owner lengthens it with
 * addItem() and cuts it with backTo(); both change a copy of the entries and give the list a new
 * collection. Choosing a step only dispatches ON_SELECTED: the path stays as it is until backTo()
 * is called. The item last added or gone back to is the current one, and choosing it is not
 * reported.
 */
#include "lessons/chooser/lpl_breadcrumb.h"

#include "controls/lists/lm_list.h"
#include "controls/text/lm_label.h"
#include "foundation/globals/globals.h"
#include "foundation/util/texture_manager.h"
#include "platform/display/image.h"
#include "platform/display/quad.h"
#include "platform/kit/layout/layout.h"
#include "services/lang/term.h"

namespace lm::lessons {

LPLBreadcrumb::LPLBreadcrumb() {
    _list = addChild(make<LMList>());
    const auto row = make<kit::HorizontalLayout>();
    row->setVerticalAlign(kit::VAlign::Middle);
    _list->setLayout(row);
    _list->setItemRendererFactory([] { return make<LPLBreadcrumbItemRenderer>(); });
    _list->setHorizontalScrollPolicy(kit::ScrollPolicy::On);
    _list->setVerticalScrollPolicy(kit::ScrollPolicy::Off);
    _list->setForceChildTabbing(true);
    _list->setSpeech(term("lpl::CHOOSER_PATH"));
    _list->setSelectChildOnKeyDownOrUp(false);
    _list->on(kit::Control::CHANGE, this, &LPLBreadcrumb::onChange);
}

std::vector<Ref<ListItem>> LPLBreadcrumb::entries() const {
    std::vector<Ref<ListItem>> found;
    if (const auto& data = _list->dataProvider())
        for (int index = 0; index < data->length(); ++index)
            found.push_back(data->itemAt<ListItem>(index));
    return found;
}

void LPLBreadcrumb::addItem(const Ref<ListItem>& item) {
    auto list = entries();
    // An item already in the path is neither added again nor made current.
    if (!item || std::ranges::find(list, item) != list.end())
        return;
    _current = item;
    list.push_back(item);
    setEntries(list);
    // Laid out first, so that the furthest scroll position counts the new row.
    _list->validate();
    _list->scrollToPosition(_list->maxHorizontalScrollPosition(), Unset);
}

void LPLBreadcrumb::backTo(const Ref<ListItem>& item) {
    auto list = entries();
    const auto found = std::ranges::find(list, item);
    if (found == list.end())
        return;
    _current = item;
    // The item itself stays as the last step: from A, B, C and D, going back to B leaves A and B.
    list.erase(std::next(found), list.end());
    setEntries(list);
}

void LPLBreadcrumb::setEntries(const std::vector<Ref<ListItem>>& entries) {
    // New rows for all, so that only the last one goes without its arrow.
    _list->setDataProvider(make<kit::ListCollection>(entries));
}

void LPLBreadcrumb::setSize(double width, double height) {
    _list->setSize(width, height);
}

void LPLBreadcrumb::onChange() {
    const auto chosen = _list->selectedItem<ListItem>();
    if (!chosen)
        return;
    // Cleared at once so that the same step can be chosen again later; a change reported by the
    // clearing itself finds nothing selected and returns above.
    _list->setSelectedIndex(-1);
    if (chosen != _current)
        dispatch(ON_SELECTED, chosen);
}

void LPLBreadcrumb::onDispose() {
    _list->offAll(this);
    _current = nullptr;
    Sprite::onDispose();
}

LPLBreadcrumbItemRenderer::LPLBreadcrumbItemRenderer() {
    const double u = uiScale();
    setUseHandCursor(true);
    _label = addChild(make<LMLabel>(40 * u, 0x000000));
    _label->setUseBitmapFonts(true);
    _label->setX(30 * u);
    _underline = addChild(make<display::Quad>(10, 1, 0x000000));
    _underline->setVisible(false);
    _arrow = addChild(_textures->getImage("arrow-filled", 0x000000));
}

bool LPLBreadcrumbItemRenderer::showsArrow() const {
    return _arrow->visible();
}

void LPLBreadcrumbItemRenderer::draw() {
    TileRenderer::draw();
    const double u = uiScale();
    const auto item = dataAs<ListItem>();
    _label->setText(item ? item->label : QString());
    // The label is measured below, so its new text must be laid out first.
    _label->validate();
    setSpeech(_label->text());
    const double height = std::max(_label->height(), _arrow->height());
    _label->setY(std::round((height - _label->height()) / 2));
    _underline->setWidth(_label->width() + 10 * u);
    _underline->setPosition(_label->x() - 5 * u, _label->y() + _label->height());
    // At a scale of 1, a label 100 wide runs from 30 to 130, its underline from 25 to 135, and the
    // arrow starts at 160.
    _arrow->setPosition(_label->x() + _label->width() + 30 * u, std::round((height - _arrow->height()) / 2));
    _arrow->setVisible(!isLast());
    // A hidden arrow still counts in the width, so the last row keeps the space for it.
    setSize(_arrow->x() + _arrow->width(), height);
}

void LPLBreadcrumbItemRenderer::onDispose() {
    _textures->dispose();
    TileRenderer::onDispose();
}

void LPLBreadcrumbItemRenderer::onPointerChange() {
    _underline->setVisible(pointer() == Pointer::Hovering);
}

} // namespace lm::lessons
