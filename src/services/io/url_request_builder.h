#pragma once

#include "platform/runtime/http_loader.h"

#include <variant>

namespace lm {

/// A file among the variables of a form.
struct URLFileVariable {
    QByteArray data;
    QString name; ///< as announced to the server
};

/// Turns a form into a request that lacks only its address: a multipart POST when a variable is a file, otherwise a
/// plain form with the method left as it is.
class URLRequestBuilder {
public:
    using Variables = std::vector<std::pair<QString, std::variant<QString, URLFileVariable>>>;

    /// Used unless a part contains it.
    static constexpr const char* MULTIPART_BOUNDARY = "----------196f00b77b968397849367c61a2080";
    static constexpr const char* MULTIPART_MARK = "--";
    static constexpr const char* LF = "\r\n";

    explicit URLRequestBuilder(Variables variables) : _variables(std::move(variables)) {}

    runtime::HttpRequest build() const;

private:
    runtime::HttpRequest buildMultipart() const;

    Variables _variables;
};

} // namespace lm
