#pragma once

#include "platform/core/object.h"

namespace lm {

/// Ends a run of the program: disposes self-held objects and singletons, newest first, and returns every `Global` to
/// its initial value. The application calls it before the GPU context and Qt go away, and tests call it between runs.
void resetGlobals();

namespace detail {

class GlobalBase {
protected:
    constexpr GlobalBase() = default;
    ~GlobalBase() = default;
    void enlist() const;

private:
    friend void lm::resetGlobals();
    virtual void dispose() const {}
    virtual void clear() const = 0;
};

} // namespace detail

/// The only form that mutable static state takes. The value is created at its first use and lasts until
/// `resetGlobals()`, so there is no initialisation order to mind and nothing survives from one test into the next.
///
///     static inline Global<bool> IS_ACTIVE;                       // IS_ACTIVE = true; if (IS_ACTIVE) …
///     inline Global<double> uiScale{[] { return 1.0; }};          // 90 * uiScale
///     namespace { Global<State> state; }                          // state->items.clear();
///
/// For a `Global<Ref<T>>` or `Global<Weak<T>>`, `->` reaches the object. Main thread only.
template <class T>
class Global final : detail::GlobalBase {
public:
    constexpr Global() : _initial([] { return T{}; }) {}
    constexpr explicit Global(T (*initial)()) : _initial(initial) {}
    Global(const Global&) = delete;

    T& get() const {
        if (!_value) {
            _value = new T(_initial());
            enlist();
        }
        return *_value;
    }
    bool isCreated() const { return _value != nullptr; }

    Global& operator=(T value) {
        get() = std::move(value);
        return *this;
    }
    operator T&() const { return get(); }
    explicit operator bool() const requires(std::is_class_v<T>&& std::constructible_from<bool, T>) {
        return static_cast<bool>(get());
    }
    T& operator*() const { return get(); }
    decltype(auto) operator->() const {
        if constexpr (requires(T value) { value.operator->(); })
            return get();
        else
            return &get();
    }

private:
    void clear() const override { delete std::exchange(_value, nullptr); }

    // A plain pointer, so that nothing runs at process exit, when Qt is gone.
    mutable T* _value = nullptr;
    T (*_initial)();
};

namespace detail {

template <class T>
class Singleton final : GlobalBase {
public:
    T& get() {
        if (!_object) {
            _object = new Ref<T>(std::make_shared<T>());
            enlist();
            finishConstruction(**_object);
        }
        return **_object;
    }

private:
    void dispose() const override { (*_object)->dispose(); }
    void clear() const override { delete std::exchange(_object, nullptr); }

    mutable Ref<T>* _object = nullptr;
};

} // namespace detail

/// The one instance of an `Object` class, made at its first use and disposed by `resetGlobals()`. Its `construct()` may
/// already ask for it; its constructor may not.
template <class T>
T& singleton() {
    static constinit detail::Singleton<T> holder;
    return holder.get();
}

} // namespace lm
