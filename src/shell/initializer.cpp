/*
 * Turns the four report methods of a start-up step into actions on its promise base, and the four
 * `on...` methods into slots stored for those same actions. Because executed actions are
 * remembered, a caller can run `start()` first and chain its slots on the returned reference
 * afterwards.
 */
#include "shell/initializer.h"

namespace lm {
namespace {

constexpr Action<double> ON_PROGRESS{"onProgress"};
constexpr Action<> ON_COMPLETE{"onComplete"};
constexpr Action<QString> ON_COMPLETE_WITH_ERROR{"onCompleteWithError"};
constexpr Action<QString> ON_CANCEL_WITH_ERROR{"onCancelWithError"};

} // namespace

Initializer::Initializer(QString name) : _name(std::move(name)) {
    AbstractPromise::setRememberExecutedActions(true);
}

Initializer& Initializer::start() {
    init();
    return *this;
}

Initializer& Initializer::onProgress(const Callback<double>& slot) {
    storeSlot(ON_PROGRESS, slot);
    return *this;
}

Initializer& Initializer::onComplete(const Callback<>& slot) {
    storeSlot(ON_COMPLETE, slot);
    return *this;
}

Initializer& Initializer::onCompleteWithError(const Callback<QString>& slot) {
    storeSlot(ON_COMPLETE_WITH_ERROR, slot);
    return *this;
}

Initializer& Initializer::onCancelWithError(const Callback<QString>& slot) {
    storeSlot(ON_CANCEL_WITH_ERROR, slot);
    return *this;
}

void Initializer::setProgress(double progress) {
    // Only the upper end is capped: 1.2 is reported as 1.0, while 0.4 goes through as it is.
    execCommand(ON_PROGRESS, std::min(progress, 1.0));
}

void Initializer::completeWithSuccess() {
    execCommand(ON_COMPLETE);
}

void Initializer::completeWithError(const QString& message) {
    execCommand(ON_COMPLETE_WITH_ERROR, message);
}

void Initializer::cancelWithError(const QString& message) {
    execCommand(ON_CANCEL_WITH_ERROR, message);
}

} // namespace lm
