#pragma once

#include "platform/core/errors.h"
#include "platform/core/property_table.h"

#include <map>

namespace lm {

/// A method that a worker runs by name.
using WorkerMethod = std::function<Value(Object& instance, const std::vector<Value>& arguments)>;

namespace detail {

template <class Class, class Result, class... Args>
WorkerMethod workerMethod(auto method) {
    return [method](Object& instance, const std::vector<Value>& arguments) -> Value {
        if (arguments.size() != sizeof...(Args))
            throw Error(QString("Expected %1 arguments, got %2.").arg(sizeof...(Args)).arg(arguments.size()));
        const auto call = [&]<std::size_t... I>(std::index_sequence<I...>) {
            return (dynamic_cast<Class&>(instance).*method)(fromValue<std::remove_cvref_t<Args>>(arguments[I])...);
        };
        if constexpr (std::is_void_v<Result>) {
            call(std::index_sequence_for<Args...>());
            return {};
        } else {
            return toValue(call(std::index_sequence_for<Args...>()));
        }
    };
}

} // namespace detail

/// Converts the arguments and the result as a property table would.
template <class Class, class Result, class... Args>
WorkerMethod workerMethod(Result (Class::*method)(Args...)) {
    return detail::workerMethod<Class, Result, Args...>(method);
}

template <class Class, class Result, class... Args>
WorkerMethod workerMethod(Result (Class::*method)(Args...) const) {
    return detail::workerMethod<Class, Result, Args...>(method);
}

/// The classes that a worker can run, with their methods. What may be set on one is in its property table.
///
///     WorkerProgram().add<Sieve>("primes::Sieve", {{"countUpTo", workerMethod(&Sieve::countUpTo)}})
///
/// Instances are made, used and destroyed on the worker's thread: see `runtime::Worker` for what they may touch.
class WorkerProgram {
public:
    struct Runnable {
        Ref<Object> (*create)();
        std::map<QString, WorkerMethod> methods;
    };

    /// How a qualified class name is written in messages.
    static QString runnableName(QString className) { return className.replace("::", "."); }

    template <std::derived_from<Object> T>
    WorkerProgram& add(const QString& className, std::map<QString, WorkerMethod> methods) {
        _classes[runnableName(className)] = {[]() -> Ref<Object> { return make<T>(); }, std::move(methods)};
        return *this;
    }

    /// Throws for a class that was not added.
    const Runnable& require(const QString& runnableName) const {
        const auto found = _classes.find(runnableName);
        if (found == _classes.end())
            throw Error("The worker's program has no class " + runnableName + '.');
        return found->second;
    }

private:
    std::map<QString, Runnable> _classes;
};

} // namespace lm
