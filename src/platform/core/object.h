#pragma once

#include "platform/core/clock.h"

#include <QString>

namespace lm {

class PropertyTable;

namespace detail {

void finishConstruction(Object& object);

template <class F>
struct ClassOf;
template <class C, class M>
struct ClassOf<M C::*> {
    using Type = C;
};

} // namespace detail

/// The base of everything with identity. Make one with `make<T>(…)` and hold it by `Ref`; point up or sideways by
/// `Weak`.
///
/// A constructor may already add listeners, start timers and hand out `Weak` references. What needs virtual calls or a
/// strong reference to the object goes into `construct()`.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    /// Ends the object's work: its timers stop, callbacks that it owns are skipped from now on, and `onDispose()` runs.
    /// A second call does nothing. This is not destruction: the object stays valid while it is referenced.
    void dispose();
    bool isDisposed() const { return _isDisposed; }

    /// The members that can be reached by name, for serialisation and tweens (see `property_table.h`).
    virtual const PropertyTable& properties() const;
    /// The name of the object's class without its namespaces.
    QString className() const;

    /// Calls a lambda or one of this object's methods later, unless the object is disposed first.
    template <class F>
    Timer after(Millis delay, F function) {
        return Clock::after(delay, owned(std::move(function)));
    }
    template <class F>
    Timer every(Millis interval, F function) {
        return Clock::every(interval, owned(std::move(function)));
    }

    /// How many objects exist; leak tests compare it.
    static std::size_t liveCount();

protected:
    /// The second phase of `make`. Overrides call their base first.
    virtual void construct() {}
    /// Releases listeners, children and resources, once. Overrides call their base last. The object is kept alive
    /// meanwhile and already counts as disposed.
    virtual void onDispose() {}

    /// For fire-and-forget work: the object lives on without an owner until `letGo()`, `dispose()` or the program's
    /// end.
    void holdSelf();
    /// May destroy the object, unless the caller holds it; a callback's owner is held during the call.
    void letGo();

private:
    friend void detail::finishConstruction(Object& object);
    template <class T>
    friend class Weak;
    friend class Owner;
    friend void resetGlobals();

    template <class F>
    Callback<> owned(F function) {
        if constexpr (std::is_member_function_pointer_v<F>)
            return {static_cast<typename detail::ClassOf<F>::Type*>(this), function};
        else
            return {this, std::move(function)};
    }

    const std::shared_ptr<detail::Lifeline>& lifeline() const;
    void stopTimers();
    /// False from the moment the last strong reference is dropped, that is before any destructor runs.
    bool exists() const { return !_isShared || !weak_from_this().expired(); }
    static bool disposeSelfHeld();

    mutable std::shared_ptr<detail::Lifeline> _lifeline;
    std::uint64_t _holdId = 0;
    bool _isShared = false;
    bool _isDisposed = false;
};

template <class T, class... Args>
Ref<T> make(Args&&... args) {
    auto object = std::make_shared<T>(std::forward<Args>(args)...);
    if constexpr (std::derived_from<T, Object>)
        detail::finishConstruction(*object);
    return object;
}

/// A strong reference from a plain pointer: `ref(this)`. Null for null, and inside the constructor or destructor.
template <class T>
Ref<T> ref(T* object) {
    if (!object)
        return nullptr;
    const auto shared = object->weak_from_this().lock();
    return shared ? Ref<T>(shared, object) : nullptr;
}

/// The object as a `T`, or null when it is not one.
template <class T, class From>
Ref<T> as(const Ref<From>& object) {
    return std::dynamic_pointer_cast<T>(object);
}

/// Disposes the object, if any, and empties the reference first, so that nothing called meanwhile finds it there.
template <class T>
void disposeAndClear(Ref<T>& object) {
    if (const auto held = std::exchange(object, nullptr))
        held->dispose();
}

/// A reference that does not keep its object alive and reads as null once the object is destroyed. `T` may be an
/// interface, as long as whatever implements it is an `Object`.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(std::nullptr_t) {}
    template <std::derived_from<T> U>
    Weak(U* object) : _lifeline(object ? asObject(object)->lifeline() : nullptr), _object(object) {}
    template <std::derived_from<T> U>
    Weak(const Ref<U>& object) : Weak(object.get()) {}
    template <std::derived_from<T> U>
    Weak(const Weak<U>& other) : _lifeline(other._lifeline), _object(other.get()) {}

    T* get() const { return _lifeline && _lifeline->object && _lifeline->object->exists() ? _object : nullptr; }
    /// Use this, not `get()`, around a call that could drop the last reference.
    Ref<T> lock() const { return get() ? Ref<T>(_lifeline->object->weak_from_this().lock(), _object) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Weak& other) const { return get() == other.get(); }
    bool operator==(const T* other) const { return get() == other; }

private:
    template <class U>
    friend class Weak;

    template <class U>
    static const Object* asObject(U* object) {
        if constexpr (std::derived_from<U, Object>)
            return object;
        else
            return &dynamic_cast<const Object&>(*object);
    }

    std::shared_ptr<detail::Lifeline> _lifeline;
    T* _object = nullptr;
};

} // namespace lm
