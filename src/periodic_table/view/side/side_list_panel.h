#pragma once

#include "foundation/tween/glide.h"
#include "platform/display/sprite.h"

namespace lm {
namespace display {
class Scale9Image;
} // namespace display
namespace kit {
class Button;
class ScreenNavigator;
} // namespace kit
} // namespace lm

namespace lm::kelvorn {

struct AppInfo;
class AppInfoTab;
class DataController;
class Element;
class ElementList;
class ElementListTab;
class LMTabBar;
struct TableLayout;
class TablePropertiesTab;
class WikipediaTab;

/// The drawer at the right edge of the stage, where its origin belongs. Its tabs always stay in view: a tap on another
/// tab opens the drawer there, and a tap on the selected one opens or closes it.
class SideListPanel : public display::Sprite {
public:
    static inline const QString TAB_ID_ELEMENTS = QStringLiteral("TAB_ELEMENTS");
    static inline const QString TAB_ID_TABLE = QStringLiteral("TAB_TABLE");
    static inline const QString TAB_ID_WIKIPEDIA = QStringLiteral("TAB_WIKIPEDIA");
    static inline const QString TAB_ID_APPINFO = QStringLiteral("TAB_INFO");

    /// On every `show`, with the tab's id, and on every `hide`.
    static constexpr EventType<QString> PANEL_OPENED{"PANEL_OPENED"};
    static constexpr EventType<> PANEL_CLOSED{"PANEL_CLOSED"};
    /// What it keeps of the stage's right edge while closed: its tabs and a pixel of the panel.
    static double closedWidth();

    explicit SideListPanel(bool isWebViewerEnabled = false);

    /// Whether it has the encyclopaedia tab.
    bool isWebViewerEnabled() const { return _wikipediaTab != nullptr; }
    /// The ids, from the top.
    const QStringList& tabs() const { return _tabIds; }
    /// The one shown last.
    const QString& currentTab() const { return _currentTab; }
    /// The button of one of `tabs()`.
    kit::Button& tabButton(const QString& tab) const;

    void loadData(const DataController& dataCtrl);
    void loadAppInfo(const AppInfo& appInfo);
    void loadElements(const ElementList& elementList);
    void setTableLayout(const TableLayout& layout);
    /// Null for none. An open panel turns to the element list for an element.
    void setElement(const Ref<Element>& element);
    void refreshElementScales();

    /// Also after the stage's width has changed.
    void setHeight(double height) override;

    bool isOpened() const { return _isOpened; }
    /// By default at the current tab.
    void show(QString tab = {});
    void hide();
    void toggle() { _isOpened ? hide() : show(); }
    void openWebView() { show(TAB_ID_WIKIPEDIA); }

protected:
    void onDispose() override;

private:
    void createTabs();
    void onTabChange();
    void slideTo(double x, const QString& transition, Callback<> onArrival);

    Ref<display::Sprite> _container;
    Ref<display::Scale9Image> _background;
    Ref<LMTabBar> _tabBar;
    Ref<kit::ScreenNavigator> _navigator;
    Ref<ElementListTab> _elementsTab;
    Ref<TablePropertiesTab> _tableTab;
    Ref<WikipediaTab> _wikipediaTab;
    Ref<AppInfoTab> _appInfoTab;
    QStringList _tabIds;
    QString _currentTab = TAB_ID_ELEMENTS;
    Glide _slide{_container.get()};
    Timer _pendingToggle;
    bool _isOpened = false;
};

} // namespace lm::kelvorn
