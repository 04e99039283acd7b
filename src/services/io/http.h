#pragma once

#include "foundation/react/abstract_promise.h"
#include "platform/core/global.h"
#include "platform/core/value.h"
#include "platform/runtime/http_loader.h"

namespace lm {

struct HttpOptions {
    enum class Format { Text, Binary };

    /// Any text here asks for the answer to be parsed as JSON; one that does not parse is delivered as it came.
    QString dataType;
    Format dataFormat = Format::Text;
};

/// One request without a body, with the user's token. It starts at once, reports in a later turn, and keeps itself
/// until it has. An address without a host is completed with the service's.
///
///     Http::GET("/resources/atom/sd/latest")->onComplete({this, &View::show}).onError({this, &View::showError});
class Http final : public AbstractPromise {
public:
    /// The base for relative addresses in place of `Path::DOMAIN_SERVICES()`, unless it is empty.
    static inline Global<QString> BASE_URL;

    static Ref<Http> GET(const QString& url, const HttpOptions& options = {"json"}) {
        return start("GET", url, options);
    }
    static Ref<Http> POST(const QString& url, const HttpOptions& options = {"json"}) {
        return start("POST", url, options);
    }
    static Ref<Http> PUT(const QString& url, const HttpOptions& options = {"json"}) {
        return start("PUT", url, options);
    }
    static Ref<Http> DELETE(const QString& url, const HttpOptions& options = {"json"}) {
        return start("DELETE", url, options);
    }

    static QString repairUrl(const QString& url);
    /// "Api-Token" when a user is logged in, otherwise nothing.
    static runtime::NamedTexts tokenHeader();

    Http& onComplete(const Callback<Value>& slot) { return with(ON_COMPLETE, slot); }
    /// Receives the answer's body when there is one, otherwise what went wrong.
    Http& onError(const Callback<QString>& slot) { return with(ON_ERROR, slot); }
    /// The fraction is not finite while the size is unknown.
    Http& onProgress(const Callback<double>& slot) { return with(ON_PROGRESS, slot); }
    Http& onHttpStatus(const Callback<int>& slot) { return with(ON_HTTP_STATUS, slot); }
    Http& onHttpResponseStatus(const Callback<int>& slot) { return with(ON_HTTP_RESPONSE_STATUS, slot); }

    void cancel() { dispose(); }

    int httpStatus() const { return _httpStatus; }
    int httpResponseStatus() const { return _httpResponseStatus; }
    const Value& data() const { return _data; }

protected:
    void onDispose() override;

private:
    static constexpr Action<Value> ON_COMPLETE{"onComplete"};
    static constexpr Action<QString> ON_ERROR{"onError"};
    static constexpr Action<double> ON_PROGRESS{"onProgress"};
    static constexpr Action<int> ON_HTTP_STATUS{"onHttpStatus"};
    static constexpr Action<int> ON_HTTP_RESPONSE_STATUS{"onHttpResponseStatus"};

    template <class T>
    Http& with(const Action<T>& action, const Callback<T>& slot) {
        storeSlot(action, slot);
        return *this;
    }

    static Ref<Http> start(const QString& method, const QString& url, const HttpOptions& options);
    void listen();
    void complete();
    void fail(const QString& reason);

    Ref<runtime::HttpLoader> _loader = make<runtime::HttpLoader>();
    HttpOptions _options;
    Value _data;
    int _httpStatus = 0;
    int _httpResponseStatus = 0;
};

} // namespace lm
