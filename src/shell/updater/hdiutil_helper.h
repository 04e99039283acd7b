#pragma once

#include "platform/core/event_dispatcher.h"
#include "shell/updater/updater_errors.h"

namespace lm {

namespace runtime {
class Process;
}

/// Attaches a macOS disk image with the system's tool, and finds where it was mounted.
class HdiutilHelper final : public EventDispatcher {
public:
    static constexpr EventType<> ON_ATTACHED{"ON_ATTACHED"};
    static constexpr EventType<UpdaterError> ON_ATTACH_ERROR{"ON_ATTACH_ERROR"};

    explicit HdiutilHelper(QString imagePath) : _imagePath(std::move(imagePath)) {}

    /// Ends in one of the two events.
    void attach();
    /// Empty until ON_ATTACHED.
    const QString& mountPoint() const { return _mountPoint; }

private:
    void onExit();
    void onDispose() override;

    QString _imagePath;
    QString _mountPoint;
    Ref<runtime::Process> _tool;
    QByteArray _output;
};

} // namespace lm
