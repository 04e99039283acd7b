#include "platform/runtime/invocation.h"

#include "platform/core/global.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <deque>

namespace lm::runtime {
namespace {

class Invocations final : public Object {
public:
    Invocations() { add(QCoreApplication::arguments().mid(1)); }

    void setHandler(Callback<QStringList> handler) {
        _handler = std::move(handler);
        after(0ms, &Invocations::deliver);
    }

    void add(QStringList arguments) {
        for (QString& argument : arguments)
            if (const QFileInfo file(argument); file.isFile())
                argument = file.absoluteFilePath();
        _waiting.push_back(std::move(arguments));
        after(0ms, &Invocations::deliver);
    }

private:
    void deliver() {
        while (_handler.isLive() && !_waiting.empty()) {
            const QStringList arguments = std::move(_waiting.front());
            _waiting.pop_front();
            _handler(arguments);
        }
    }

    Callback<QStringList> _handler;
    std::deque<QStringList> _waiting;
};

} // namespace

void setInvocationHandler(Callback<QStringList> handler) {
    singleton<Invocations>().setHandler(std::move(handler));
}

void invoke(const QStringList& arguments) {
    singleton<Invocations>().add(arguments);
}

} // namespace lm::runtime
