/*
 * Runs one request on an HttpLoader and turns its events into slot calls. start() completes the
 * address, adds the token and holds the object; complete() or fail() then reports and disposes it.
 */
#include "services/io/http.h"

#include "foundation/globals/path.h"
#include "foundation/globals/session.h"
#include "platform/codec/json.h"

#include <QScopeGuard>

namespace lm {

using runtime::HttpLoader;

QString Http::repairUrl(const QString& url) {
    // A dot in the first segment counts as a host, so "example.com/a" stays as it is. "users/1"
    // and "/users/1" both become the base plus "/users/1". A relative file name with a dot needs
    // its leading slash, which makes the first segment empty.
    if (url.startsWith("http") || url.section(u'/', 0, 0).contains(u'.'))
        return url;
    const QString base = BASE_URL->isEmpty() ? Path::DOMAIN_SERVICES() : BASE_URL.get();
    return url.startsWith(u'/') ? base + url : base + u'/' + url;
}

runtime::NamedTexts Http::tokenHeader() {
    if (session().apiToken.isEmpty())
        return {};
    return {{"Api-Token", session().apiToken}};
}

Ref<Http> Http::start(const QString& method, const QString& url, const HttpOptions& options) {
    auto request = make<Http>();
    request->_options = options;
    request->holdSelf();
    // Listeners are attached before the load begins, so no event is missed.
    request->listen();
    request->_loader->load({.url = repairUrl(url), .method = method, .headers = tokenHeader()});
    return request;
}

void Http::listen() {
    _loader->on(HttpLoader::RESPONSE_STATUS, this,
                [this](int code) { execCommand(ON_HTTP_RESPONSE_STATUS, _httpResponseStatus = code); });
    _loader->on(HttpLoader::PROGRESS, this,
                [this](const runtime::HttpProgress& state) { execCommand(ON_PROGRESS, state.fraction()); });
    _loader->on(HttpLoader::STATUS, this, [this](int code) { execCommand(ON_HTTP_STATUS, _httpStatus = code); });
    _loader->on(HttpLoader::COMPLETE, this, &Http::complete);
    _loader->on(HttpLoader::IO_ERROR, this, &Http::fail);
}

void Http::complete() {
    const auto end = qScopeGuard([this] { dispose(); });
    if (!_options.dataType.isEmpty())
        _data = codec::tryParseJson(_loader->data());
    // Still undefined means that JSON was not asked for or did not parse; the raw answer is then
    // delivered as bytes or text.
    if (_data.isUndefined())
        _data = _options.dataFormat == HttpOptions::Format::Binary ? Value(_loader->data()) : Value(_loader->text());
    execCommand(ON_COMPLETE, _data);
}

void Http::fail(const QString& reason) {
    // The guard disposes after the slot has run, since the body is still read from the loader
    // here.
    const auto end = qScopeGuard([this] { dispose(); });
    // What arrived of a good answer before the line broke explains nothing.
    execCommand(ON_ERROR, _httpStatus >= 400 && !_loader->data().isEmpty() ? _loader->text() : reason);
}

void Http::onDispose() {
    _loader->dispose();
    AbstractPromise::onDispose();
}

} // namespace lm
