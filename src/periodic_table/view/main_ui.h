#pragma once

#include "platform/display/sprite.h"

namespace lm::display {
class KeyboardEvent;
class Quad;
} // namespace lm::display

namespace lm::kelvorn {

class AppController;
class DataController;
class Element;
class ElementList;
class FloatingInfo;
class InfoPanel;
enum class InfoPanelAction;
class LogoPanel;
class SideListPanel;
struct TableLayout;

/// The 2D overlay of the table: it holds and places the panels, and passes their actions and the keys on to the
/// controller. When it first reaches the stage it builds the panels and starts the controller.
class MainUI : public display::Sprite {
public:
    /// Escape or Back was pressed while a panel was open.
    static constexpr EventType<> KEYBOARD_BACK{"KEYBOARD_BACK"};

    explicit MainUI(const Ref<AppController>& app);

    FloatingInfo& floatingInfo() const { return *_floatingInfo; }
    InfoPanel& infoPanel() const { return *_infoPanel; }
    SideListPanel& listPanel() const { return *_listPanel; }

    void loadData(const DataController& dataCtrl);

    // The side panel.
    bool isListPanelOpened() const;
    void hideListPanel();
    void loadElements(const ElementList& elementList);
    void setElement(const Ref<Element>& element);
    void setTableLayout(const TableLayout& layout);
    void refreshElementScales();

    // The callout.
    bool isFloatPanelOpened() const;
    /// It swings in unless it takes the place of one that no longer fit the window.
    void showFloatPanel(const Element& element, bool swings = true);
    void hideFloatPanel();
    double floatPanelScale() const;

    // The information panel. While it is open the scene takes no taps.
    bool isInfoPanelOpened() const;
    void showInfoPanel(const Element& element);
    void hideInfoPanel();

    /// In the side panel on a tablet, otherwise in the system's browser.
    void openWebView(const QString& link);

protected:
    void construct() override;

private:
    void start();
    void createPanels();
    void layOut();
    /// Unless the encyclopaedia tab or the open information panel covers its corner.
    void showLogo();
    /// A callout or panel built for the stage's present size takes the place of one that no longer fits it.
    void fitFloatPanel();
    void fitInfoPanel();
    void repositionateFloatPanel();
    void onInfoPanelAction(InfoPanelAction action);
    void onKeyDown(display::KeyboardEvent& event);

    Weak<AppController> _app;
    Ref<display::Quad> _touchBlocker;
    Ref<FloatingInfo> _floatingInfo;
    Ref<InfoPanel> _infoPanel;
    Ref<SideListPanel> _listPanel;
    Ref<LogoPanel> _logoPanel;
    /// By the side panel's encyclopaedia tab.
    bool _isLogoCovered = false;
};

} // namespace lm::kelvorn
