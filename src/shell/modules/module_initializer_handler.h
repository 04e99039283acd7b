#pragma once

#include "shell/initializer.h"

#include <QStringList>

#include <deque>

namespace lm {

/// Runs a module's initializers one after another, shows their progress on the busy indicator, and reports one
/// outcome, which is remembered. It leaves the indicator open.
class ModuleInitializerHandler final : public AbstractPromise {
public:
    ModuleInitializerHandler();

    void addInitializer(Ref<ModuleInitializer> initializer);
    ModuleInitializerHandler& start();

    ModuleInitializerHandler& onComplete(const Callback<>& slot);
    /// Each gets all error texts, in the order in which they arose.
    ModuleInitializerHandler& onCompleteWithError(const Callback<QStringList>& slot);
    ModuleInitializerHandler& onCancelWithError(const Callback<QStringList>& slot);

private:
    void onDispose() override;
    void startNext();
    void showProgress(double ofStep);
    void finishStep();
    void noteError(const QString& source, const QString& text);

    std::deque<Ref<ModuleInitializer>> _queue;
    Ref<ModuleInitializer> _running;
    int _totalSteps = 0;
    int _currentStep = 0;
    QStringList _errors;
};

} // namespace lm
