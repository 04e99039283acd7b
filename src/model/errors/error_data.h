#pragma once

#include "platform/core/value.h"

namespace lm {

/// An error answer of the web API.
class ErrorData {
public:
    explicit ErrorData(Value json = {}) : _json(std::move(json)) {}

    int code() const { return _json["code"].toInt(); }
    QString message() const { return _json["message"].toString(); }
    /// Lists of messages by the name of the request's field.
    Value messages() const { return _json["messages"]; }
    Value data() const { return _json["data"]; }

    QString toString() const { return "ErrorData > code: " + QString::number(code()) + ", message: " + message(); }

private:
    Value _json;
};

} // namespace lm
