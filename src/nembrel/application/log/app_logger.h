#pragma once

#include "nembrel/application/log/log_dispatcher.h"
#include "nembrel/components/text_panel.h"
#include "nembrel/display/ani_object.h"
#include "nembrel/util/console/level_button.h"
#include "nembrel/util/console/msg.h"
#include "platform/display/simple_button.h"

namespace lm::nembrel {

/// A frame-rate and memory read-out on a dark ground.
class MonitorPanel : public display::VectorSprite {
public:
    MonitorPanel();
    void setBounds(double x, double y, double width, double height);
    QString text() const { return _memory->text(); }

protected:
    void construct() override;

private:
    void update();

    Ref<display::VectorSprite> _background;
    Ref<FrameMeter> _meter;
    Ref<display::TextField> _memory;
};

/// The on-screen log console: a translucent bar along the bottom of the stage with a button per level, labelled with
/// its count, and "monitor", "clear" and "wrap" on the right. A level's button opens its log view above the bar, in
/// which record entries expand and collapse on a click. F3 hides and shows it all. It keeps itself on top of the
/// stage, or directly below the application configuration's container.
class AppLogger : public display::VectorSprite {
public:
    static inline Global<double> PANEL_HEIGHT{[] { return 300.0; }};

    /// Made and put on the stage at the first call.
    static AppLogger& getInstance();
    static bool exists();

    const Ref<AniObject>& bar() const { return _bar; }
    const std::vector<Ref<LevelButton>>& levelButtons() const { return _levelButtons; }
    const std::vector<Ref<TextPanel>>& panels() const { return _panels; }
    const std::vector<int>& counts() const { return _countLogs; }
    /// The current log view, or null.
    TextPanel* currentView() const { return _panel.get(); }
    int actualLevel() const { return _actualLevel; }
    const Ref<LevelButton>& monitorButton() const { return _btnMonitor; }
    const Ref<LevelButton>& clearButton() const { return _btnClear; }
    const Ref<LevelButton>& wrapButton() const { return _btnWrap; }
    const Ref<display::SimpleButton>& toggleButton() const { return _btnToggleBar; }
    const Ref<MonitorPanel>& monitorPanel() const { return _monitorPanel; }
    bool isMinimized() const { return _isMinimized; }

    /// Expands or collapses the entry behind a link of a view; for the console's own links.
    void expandOrCollapse(TextPanel& view, const QString& link);

protected:
    void construct() override;

private:
    void buildBar();
    Ref<LevelButton> makeButton(const QString& label);
    void makeView();
    void layoutRow();
    void show(const ApplicationLogEvent& event);
    void clickLevel(int level);
    void clickMonitor();
    void clickClear();
    void clickWrap();
    void toggleBar();
    void onResize();
    void keepOnTop();
    void placeView(display::DisplayObject& view);
    double openX() const;
    void drawBarBackground();
    static QString styleSheet();

    Ref<AniObject> _bar;
    Ref<LevelButton> _btnMonitor, _btnClear, _btnWrap;
    Ref<display::SimpleButton> _btnToggleBar;
    Ref<display::VectorSprite> _closeUp, _closeOver, _openUp, _openOver;
    Ref<TextPanel> _panel;
    Ref<display::VectorSprite> _levelContainer;
    Ref<MonitorPanel> _monitorPanel;
    std::vector<Ref<TextPanel>> _panels;
    std::vector<Ref<LevelButton>> _levelButtons;
    std::vector<int> _countLogs;
    std::vector<Ref<Message>> _messages;
    Ref<Box> _panelBackground1, _panelBackground2;
    int _actualLevel = 0;
    double _initialWidth = 0;
    bool _isMinimized = false;
    double _minimizedPosition = 0;
};

} // namespace lm::nembrel
