#pragma once

#include "platform/core/value.h"

#include <optional>

namespace lm {

/// What passes between a `ThreadProxy` and its `Thread`, in either direction.
struct ThreadData {
    /// To the worker.
    static constexpr auto INIT_CLASS = "initClass", CALL_METHOD = "callMethod", SHARE_PROPERTY = "shareProperty";
    /// From the worker.
    static constexpr auto READY = "READY", EXEC_END = "ON_METHOD_EXEC_END", EXEC_FAULT = "ON_METHOD_EXEC_FAULT";

    static ThreadData create(const QString& eventType, const QString& className, const QString& methodName = {},
                             const Value& data = nullptr) {
        return {className, methodName, data, eventType};
    }

    /// AMF3, under the class alias "ThreadData". Decoding any other value gives nothing.
    QByteArray encode() const;
    static std::optional<ThreadData> decode(const QByteArray& message);

    QString toString() const;

    QString className;
    QString methodName;
    Value data;
    QString eventType;
};

} // namespace lm
