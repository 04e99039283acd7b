#include "services/io/url_request_builder.h"

#include <QByteArrayList>

namespace lm {
namespace {

QByteArray quoted(const QString& name) {
    return '"' + name.toUtf8().replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A") + '"';
}

/// One part, without its boundary line.
QByteArray partOf(const QString& name, const std::variant<QString, URLFileVariable>& value) {
    const QByteArray lf = URLRequestBuilder::LF;
    const QByteArray head = "Content-Disposition: form-data; name=" + quoted(name);
    if (const auto* file = std::get_if<URLFileVariable>(&value))
        return head + "; filename=" + quoted(file->name) + lf + "Content-Type: application/octet-stream" + lf + lf +
               file->data + lf;
    return head + lf + lf + std::get<QString>(value).toUtf8() + lf;
}

QByteArray boundaryFor(const QByteArrayList& parts) {
    QByteArray boundary = URLRequestBuilder::MULTIPART_BOUNDARY;
    for (int attempt = 0; std::ranges::any_of(parts, [&](const auto& part) { return part.contains(boundary); });
         ++attempt)
        boundary = boundary.chopped(8) + QByteArray::number(attempt, 16).rightJustified(8, '0');
    return boundary;
}

} // namespace

runtime::HttpRequest URLRequestBuilder::build() const {
    runtime::HttpRequest request;
    for (const auto& [name, value] : _variables) {
        if (std::holds_alternative<URLFileVariable>(value))
            return buildMultipart();
        request.form.emplace_back(name, std::get<QString>(value));
    }
    return request;
}

runtime::HttpRequest URLRequestBuilder::buildMultipart() const {
    QByteArrayList parts;
    for (const auto& [name, value] : _variables)
        parts << partOf(name, value);
    const QByteArray boundary = boundaryFor(parts);

    QByteArray body;
    for (const QByteArray& part : parts)
        body.append(MULTIPART_MARK + boundary + LF).append(part);
    body += MULTIPART_MARK + boundary + MULTIPART_MARK + LF;
    return {.method = "POST",
            .headers = {{"Accept", "*/*"}, {"Cache-Control", "no-cache"}},
            .contentType = "multipart/form-data; boundary=" + QString::fromLatin1(boundary),
            .body = body};
}

} // namespace lm
