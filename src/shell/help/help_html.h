#pragma once

#include "platform/core/event_dispatcher.h"
#include "platform/core/global.h"

#include <QStringList>

namespace lm {

class LMHelpClip2;

/// Raised by `HelpHTML::getInstance()`: for every page that is asked for, and when the panel closes.
struct HelpModusEvent {
    static constexpr EventType<> START{"START"};
    static constexpr EventType<> END{"END"};
};

/// Help mode: a floating panel in which the screens show the help page for what the user is doing.
class HelpHTML final : public EventDispatcher {
public:
    static HelpHTML& getInstance() { return singleton<HelpHTML>(); }

    static bool isInHelpMode() { return getInstance()._isInHelpMode; }
    /// The panel opens with the next `showHelp`; its close button ends the mode.
    static void startHelpModus() { getInstance()._isInHelpMode = true; }
    /// Both do nothing outside help mode. Only the first page is shown; the history has one step.
    static void showHelp(const QStringList& pages);
    static void historyBack();

private:
    void onDispose() override;
    void openPanel();
    void load(const QString& address);
    void close();

    bool _isInHelpMode = false;
    Ref<LMHelpClip2> _panel;
    QString _currentAddress;
    QString _previousAddress;
};

} // namespace lm
