/*
 * Runs a drawer that slides sideways, with a column of tabs and one navigator for their screens.
 * Opening and closing move the same container with one glide, and a change of tab also ends in
 * show, which keeps tab bar, navigator and position in step. A tap is handled in two stages: it
 * first arms a delayed toggle, which a change of selection then cancels in favour of the new tab.
 * Data goes straight to the tab concerned, whether or not it is on show.
 */
#include "periodic_table/view/side/side_list_panel.h"

#include "periodic_table/assets/app_assets.h"
#include "periodic_table/model/data_controller.h"
#include "periodic_table/view/measures.h"
#include "periodic_table/view/side/app_info_tab.h"
#include "periodic_table/view/side/element_list_tab.h"
#include "periodic_table/view/side/panel_controls.h"
#include "periodic_table/view/side/table_properties_tab.h"
#include "periodic_table/view/side/wikipedia_tab.h"
#include "platform/display/animation/transitions.h"
#include "platform/display/native_stage.h"
#include "platform/display/sliced_image.h"
#include "services/lang/term.h"

namespace lm::kelvorn {

namespace {

// In design pixels.
constexpr double PANEL_WIDTH = 600;
constexpr double PANEL_PADDING_V = 30;
constexpr double PANEL_PADDING_H = 20;
constexpr double TABBAR_WIDTH = LMTabBar::TABBUTTON_SIZE;
constexpr double InactiveIconAlpha = 0.65;
// This comes to 600 - 100 - 2 * 20 = 460.
constexpr double DEFAULT_CONTENT_WIDTH = PANEL_WIDTH - TABBAR_WIDTH - 2 * PANEL_PADDING_H;

/// The tabs and one pixel of the panel stay in view.
double closedX() {
    // Positions are negative because the drawer extends to the left of its origin. At a scale of 1
    // this is -101, and closedWidth answers 101.
    return -px(TABBAR_WIDTH) - 1;
}

} // namespace

double SideListPanel::closedWidth() {
    return -closedX();
}

SideListPanel::SideListPanel(bool isWebViewerEnabled)
    : _container(addChild(make<display::Sprite>())), _background(_container->addChild(LMTabBar::createSkin(true))),
      _tabBar(_container->addChild(make<LMTabBar>())), _navigator(_container->addChild(make<kit::ScreenNavigator>())),
      _elementsTab(make<ElementListTab>()), _tableTab(make<TablePropertiesTab>()),
      _wikipediaTab(isWebViewerEnabled ? make<WikipediaTab>() : nullptr), _appInfoTab(make<AppInfoTab>()) {
    _container->setX(closedX());
    _background->setX(px(TABBAR_WIDTH));

    _navigator->setPosition(px(TABBAR_WIDTH) + px(PANEL_PADDING_H), px(PANEL_PADDING_V));
    _navigator->setWidth(px(DEFAULT_CONTENT_WIDTH));
    _navigator->setClipContent(true);
    _navigator->setVisible(false);
    createTabs();
    // The navigator knows the screens only once createTabs has added them, so this has to come
    // after it.
    _navigator->showScreen(_currentTab);

    _tabBar->setPosition(px(3), px(2 * PANEL_PADDING_V));
    // The delay leaves time for a change of selection to follow the tap. If another tab was
    // tapped, onTabChange cancels the toggle; if the selected one was tapped, no change comes and
    // the drawer opens or closes.
    _tabBar->on(LMTabBar::TAB_TRIGGERED, this, [this] { _pendingToggle = after(200ms, &SideListPanel::toggle); });
    _tabBar->on(kit::Control::CHANGE, this, &SideListPanel::onTabChange);
    if (_wikipediaTab)
        _wikipediaTab->on(WikipediaTab::CLOSE_PANEL, this, &SideListPanel::hide);
}

void SideListPanel::createTabs() {
    const auto entries = make<kit::ListCollection>();
    // The tabs show only their icons, so the screen reader needs their names.
    const auto add = [&](const QString& id, AppAssets::Picture icon, Ref<DisplayObject> screen, const char* name) {
        const auto entry = make<kit::TabItem>();
        entry->speech = term(name);
        // The icon is loaded twice because the dimming below must affect only the image of the
        // unselected state.
        entry->icons = {.normal = AppAssets::getImage(icon, uiScale()),
                        .selected = AppAssets::getImage(icon, uiScale())};
        // Dimmed against the chosen tab's, and still 3 : 1 on its face, focused or not.
        entry->icons.normal->setAlpha(InactiveIconAlpha);
        entries->addItem(entry);
        _navigator->addScreen(id, make<kit::ScreenNavigatorItem>(std::move(screen)));
        // The ids are kept in the order of the entries, so one index serves the tab bar and this
        // list. Without the encyclopaedia tab, the info tab has index 2 instead of 3.
        _tabIds << id;
    };
    add(TAB_ID_ELEMENTS, AppAssets::Icon_ListClass, _elementsTab, termKey("TAB_ELEMENTS"));
    add(TAB_ID_TABLE, AppAssets::Icon_GearsClass, _tableTab, termKey("TAB_TABLE"));
    if (_wikipediaTab)
        add(TAB_ID_WIKIPEDIA, AppAssets::Icon_WikipediaClass, _wikipediaTab, termKey("TAB_WIKIPEDIA"));
    add(TAB_ID_APPINFO, AppAssets::Icon_InfoClass, _appInfoTab, termKey("TAB_INFO"));
    _tabBar->setDataProvider(entries);
}

void SideListPanel::loadData(const DataController& dataCtrl) {
    loadElements(dataCtrl.elementList);
    _elementsTab->loadOrdination(dataCtrl.orderList);
    _tableTab->loadData(dataCtrl);
    if (_wikipediaTab)
        _wikipediaTab->tableLink = dataCtrl.externalLink;
}

void SideListPanel::loadAppInfo(const AppInfo& appInfo) {
    _appInfoTab->loadAppInfo(appInfo);
}

void SideListPanel::loadElements(const ElementList& elementList) {
    _elementsTab->loadElements(elementList);
}

void SideListPanel::setTableLayout(const TableLayout& layout) {
    _tableTab->setTableLayout(layout.key);
}

void SideListPanel::setElement(const Ref<Element>& element) {
    // Only a pick turns to the list: a selection that a choice in another tab clears leaves the teacher there.
    if (element && _isOpened && _currentTab != TAB_ID_ELEMENTS)
        show(TAB_ID_ELEMENTS);
    _elementsTab->setElement(element);
    if (_wikipediaTab)
        _wikipediaTab->targetURL = element ? element->link() : QString();
}

void SideListPanel::refreshElementScales() {
    _elementsTab->refreshElementScales();
}

// An open drawer is shown again, which works out the content width and the target of the slide
// anew. It also raises PANEL_OPENED again, so listeners must expect repeats for the same tab.
void SideListPanel::setHeight(double height) {
    // Wide enough to reach past the edge while a slide overshoots.
    _background->setSize(nativeStage().stageWidth() + 200, height);
    _navigator->setHeight(std::max(0.0, height - 2 * px(PANEL_PADDING_V)));
    if (_isOpened)
        show();
}

kit::Button& SideListPanel::tabButton(const QString& tab) const {
    return *_tabBar->tabs().at(_tabIds.indexOf(tab));
}

void SideListPanel::show(QString tab) {
    if (!tab.isEmpty())
        _currentTab = std::move(tab);
    _isOpened = true;

    const bool showsPage = _currentTab == TAB_ID_WIKIPEDIA;
    // The page's content is hidden as soon as another tab is shown, and appears again only when a
    // slide to its own tab has arrived.
    if (_wikipediaTab && !showsPage)
        _wikipediaTab->hideContent();
    const double contentWidth = showsPage ? WikipediaTab::contentWidth() : px(DEFAULT_CONTENT_WIDTH);
    _navigator->setVisible(true);
    _navigator->setWidth(contentWidth);
    _navigator->showScreen(_currentTab);
    // This can raise a change that leads to onTabChange. Since _currentTab is already set, the ids
    // match there and show is not entered a second time.
    _tabBar->setSelectedIndex(static_cast<int>(_tabIds.indexOf(_currentTab)));

    // The target brings the panel's right padding to the origin. With the default content at a
    // scale of 1, the navigator stands at 120, so x is -120 - 460 - 20 = -600, the full panel
    // width.
    slideTo(-_navigator->x() - contentWidth - px(PANEL_PADDING_H), display::transitions::EASE_OUT_BACK,
            showsPage ? Callback<>(_wikipediaTab, &WikipediaTab::showContent) : nullptr);
    dispatch(PANEL_OPENED, _currentTab);
}

void SideListPanel::hide() {
    // The flag falls at once and not when the slide ends, so a toggle during the half second of
    // closing opens the drawer again.
    _isOpened = false;
    if (_wikipediaTab)
        _wikipediaTab->hideContent();
    // Out of sight, the tabs should neither be drawn nor take the keyboard focus.
    slideTo(closedX(), display::transitions::EASE_OUT, {this, [this] { _navigator->setVisible(false); }});
    dispatch(PANEL_CLOSED);
}

void SideListPanel::onTabChange() {
    _pendingToggle.cancel();
    // With no tab selected, value() gives an empty id for the index out of range, and show takes
    // that as the current tab.
    if (const QString tab = _tabIds.value(_tabBar->selectedIndex()); tab != _currentTab)
        show(tab);
}

void SideListPanel::slideTo(double x, const QString& transition, Callback<> onArrival) {
    _slide.to(x, _container->y(), 0.5, std::move(onArrival), transition);
}

void SideListPanel::onDispose() {
    // The slide may still hold a callback into the encyclopaedia tab or the navigator, so it stops
    // before they are taken down.
    _slide.stop();
    // Only the tab on show is a child.
    _navigator->removeAllScreens();
    disposeAndClear(_elementsTab);
    disposeAndClear(_tableTab);
    disposeAndClear(_wikipediaTab);
    disposeAndClear(_appInfoTab);
    Sprite::onDispose();
}

} // namespace lm::kelvorn
