#pragma once

#include "platform/core/owner.h"

#include <array>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <utility>

namespace lm {

template <class... Args>
class Callback;

namespace detail {

/// Tells callbacks of one owner apart: the bytes of a method or function pointer, or a serial number for a lambda.
using FunctionId = std::array<std::uintptr_t, 3>;
FunctionId nextLambdaId();

template <class F>
constexpr bool isCallback = false;
template <class... Args>
constexpr bool isCallback<Callback<Args...>> = true;

template <class F>
constexpr bool hasIdentity = std::is_member_function_pointer_v<F> || std::is_pointer_v<F>;

template <class F>
FunctionId identify(const F& function) {
    if constexpr (hasIdentity<F>) {
        FunctionId id{};
        std::memcpy(id.data(), &function, sizeof function);
        return id;
    } else {
        return nextLambdaId();
    }
}

template <class T>
T* rawPointer(T* pointer) {
    return pointer;
}
template <class T>
T* rawPointer(const Ref<T>& pointer) {
    return pointer.get();
}

/// Binds a method to its owner; any other function stays as it is.
template <class O, class F>
auto bind(const O& owner, F function) {
    if constexpr (std::is_member_function_pointer_v<F>) {
        auto* object = rawPointer(owner);
        return [object, function]<class... A>(A&&... args) -> decltype((object->*function)(std::forward<A>(args)...)) {
            return (object->*function)(std::forward<A>(args)...);
        };
    } else {
        return function;
    }
}

/// Calls `function` with as many of the leading arguments as it takes.
template <class F, class Tuple, std::size_t... I>
void callWithLeading(F& function, const Tuple& args, std::index_sequence<I...>) {
    if constexpr (std::is_invocable_v<F&, std::tuple_element_t<I, Tuple>...>)
        function(std::get<I>(args)...);
    else if constexpr (sizeof...(I) > 0)
        callWithLeading(function, args, std::make_index_sequence<sizeof...(I) - 1>());
    else
        static_assert(sizeof(F) == 0, "the function's parameters do not match the callback's arguments");
}

} // namespace detail

/// A function that is safe to store, because it names its owner.
///
///     Callback<QString> onError{this, &Login::showError};
///     Callback<QString> onError{this, [this] { close(); }};     // trailing arguments may be left out
///     Callback<QString> onError = [](const QString& text) {};   // nothing captured, so no owner needed
///
/// Calling an empty callback, or one whose owner is gone, does nothing. The owner and the function itself stay alive
/// for the length of a call. Two callbacks are equal when they name the same method of the same owner, or are copies.
template <class... Args>
class Callback {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}

    template <class O, class F>
    requires std::convertible_to<O, Owner> Callback(const O& owner, F function)
        : _target(makeTarget(Owner(owner), detail::identify(function), detail::bind(owner, std::move(function)))) {}

    template <class F>
    requires(std::is_function_v<std::remove_pointer_t<F>> || (std::is_empty_v<F> && !std::same_as<F, Owner>))
        Callback(F function)
        : Callback(Owner::none(), function) {}

    /// Adapts a callback that takes fewer arguments.
    template <class... Fewer>
    requires(sizeof...(Fewer) < sizeof...(Args)) Callback(const Callback<Fewer...>& other) {
        if (other)
            _target = makeTarget(other.owner(), other.id(), other);
    }

    void operator()(const Args&... args) const {
        const auto target = _target;
        if (!target || target->owner.isGone())
            return;
        const auto pinned = target->owner.pin();
        target->call(args...);
    }

    /// Whether a function was given, whatever became of its owner.
    explicit operator bool() const { return _target != nullptr; }
    /// Whether a call would run anything.
    bool isLive() const { return _target && !_target->owner.isGone(); }

    Owner owner() const { return _target ? _target->owner : Owner::none(); }
    detail::FunctionId id() const { return _target ? _target->id : detail::FunctionId{}; }
    bool operator==(const Callback& other) const { return id() == other.id() && owner() == other.owner(); }

    /// The same call with its arguments fixed, for handing to a timer or a dialog.
    Callback<> with(Args... args) const {
        return {owner(), [callback = *this, args...] { callback(args...); }};
    }

    /// For dispatchers, which wrap a listener but keep its identity.
    template <class F>
    static Callback withId(Owner owner, detail::FunctionId id, F function) {
        Callback callback;
        callback._target = makeTarget(std::move(owner), id, std::move(function));
        return callback;
    }

private:
    struct Target {
        Target(Owner owner, detail::FunctionId id) : owner(std::move(owner)), id(id) {}
        virtual ~Target() = default;
        virtual void call(const Args&... args) = 0;

        Owner owner;
        detail::FunctionId id;
    };

    template <class F>
    struct TargetOf final : Target {
        TargetOf(Owner owner, detail::FunctionId id, F function)
            : Target(std::move(owner), id), function(std::move(function)) {}
        void call(const Args&... args) override {
            detail::callWithLeading(function, std::tuple<const Args&...>(args...), std::index_sequence_for<Args...>());
        }

        F function;
    };

    template <class F>
    static std::shared_ptr<Target> makeTarget(Owner owner, detail::FunctionId id, F function) {
        // Going through unique_ptr keeps to one control-block type per signature, not one per lambda.
        return std::unique_ptr<Target>(new TargetOf<F>(std::move(owner), id, std::move(function)));
    }

    std::shared_ptr<Target> _target;
};

} // namespace lm
