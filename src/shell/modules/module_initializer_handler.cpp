/*
 * Works through a queue of initializers, one at a time, and turns their results into a single
 * outcome. startNext() takes the next one, finishStep() disposes of it and calls startNext()
 * again, and an empty queue ends the run. An initializer that completes with an error lets the
 * rest go on, while one that cancels ends the run at once. Error texts gather in _errors across
 * all steps.
 */
#include "shell/modules/module_initializer_handler.h"

#include "dialogs/feedback/busy_indicator.h"
#include "foundation/util/log.h"

namespace lm {
namespace {

constexpr Action<> ON_COMPLETE{"onComplete"};
constexpr Action<QStringList> ON_COMPLETE_WITH_ERROR{"onCompleteWithError"};
constexpr Action<QStringList> ON_CANCEL_WITH_ERROR{"onCancelWithError"};

} // namespace

ModuleInitializerHandler::ModuleInitializerHandler() {
    // With an empty queue start() reports before it returns, so slots added after it depend on the
    // outcome being remembered.
    setRememberExecutedActions(true);
}

void ModuleInitializerHandler::onDispose() {
    // Given up half-way: the progress overlay must not outlive the module and take every touch.
    if (_running)
        BusyIndicator::hide();
    disposeAndClear(_running);
    for (const auto& initializer : std::exchange(_queue, {}))
        initializer->dispose();
    AbstractPromise::onDispose();
}

void ModuleInitializerHandler::addInitializer(Ref<ModuleInitializer> initializer) {
    _queue.push_back(std::move(initializer));
}

ModuleInitializerHandler& ModuleInitializerHandler::onComplete(const Callback<>& slot) {
    storeSlot(ON_COMPLETE, slot);
    return *this;
}

ModuleInitializerHandler& ModuleInitializerHandler::onCompleteWithError(const Callback<QStringList>& slot) {
    storeSlot(ON_COMPLETE_WITH_ERROR, slot);
    return *this;
}

ModuleInitializerHandler& ModuleInitializerHandler::onCancelWithError(const Callback<QStringList>& slot) {
    storeSlot(ON_CANCEL_WITH_ERROR, slot);
    return *this;
}

ModuleInitializerHandler& ModuleInitializerHandler::start() {
    // The total is fixed here, so add all initializers before starting; later ones would push the
    // progress above 1.
    _totalSteps = static_cast<int>(_queue.size());
    _currentStep = 0;
    startNext();
    return *this;
}

void ModuleInitializerHandler::startNext() {
    if (_queue.empty())
        return _errors.isEmpty() ? execCommand(ON_COMPLETE) : execCommand(ON_COMPLETE_WITH_ERROR, _errors);
    // The local reference keeps the initializer alive while its slots are attached, even if
    // finishStep() clears _running meanwhile.
    const auto initializer = _running = _queue.front();
    _queue.pop_front();
    BusyIndicator::setTitle(initializer->name());
    initializer->start()
        .onProgress({this, &ModuleInitializerHandler::showProgress})
        .onComplete({this, &ModuleInitializerHandler::finishStep})
        .onCompleteWithError({this,
                              [this](const QString& text) {
                                  // The error is noted first, because noteError() takes the name
                                  // from _running, which finishStep() clears.
                                  noteError("ModuleInitializerHandler.onModuleInitCompleteWithError()", text);
                                  finishStep();
                              }})
        .onCancelWithError({this, [this](const QString& text) {
                                noteError("ModuleInitializerHandler.onModuleInitCancelWithError()", text);
                                disposeAndClear(_running);
                                // The remaining initializers stay in the queue unstarted until
                                // onDispose() disposes of them.
                                execCommand(ON_CANCEL_WITH_ERROR, _errors);
                            }});
}

void ModuleInitializerHandler::showProgress(double ofStep) {
    if (!BusyIndicator::isOpen())
        BusyIndicator::show();
    // With one of four steps done and the second half-way, this is (1 + 0.5) / 4 = 0.375.
    BusyIndicator::setProgress((_currentStep + ofStep) / _totalSteps);
}

void ModuleInitializerHandler::finishStep() {
    disposeAndClear(_running);
    // The step is counted before dividing, so the end of the second of four steps shows 0.5.
    BusyIndicator::setProgress(static_cast<double>(++_currentStep) / _totalSteps);
    startNext();
}

void ModuleInitializerHandler::noteError(const QString& source, const QString& text) {
    Log::error(source, _running->name() + ' ' + text);
    _errors << text;
}

} // namespace lm
