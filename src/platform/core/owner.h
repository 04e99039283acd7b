#pragma once

#include <concepts>
#include <memory>

namespace lm {

class Object;

/// A strong reference. Owners point down with these.
template <class T>
using Ref = std::shared_ptr<T>;

namespace detail {

/// What outlives an object so that others can learn that it is gone.
struct Lifeline {
    Object* object = nullptr;
    bool hasTimers = false;
};

} // namespace detail

/// The object on whose behalf a stored callback runs. It is not kept alive, and once it is disposed or destroyed its
/// callbacks are skipped. Pass `this` or a `Ref` where an owner is asked for; that works in constructors too.
class Owner {
public:
    Owner(const Object* object);
    template <class T>
    Owner(const Ref<T>& object) : Owner(object.get()) {}
    Owner(std::nullptr_t) = delete;

    /// For callbacks that capture no object, or only values and strong references: static facades, tests.
    static Owner none() { return Owner(); }

    bool isGone() const;
    /// Keeps the owner alive while the result is held.
    Ref<Object> pin() const;

    bool operator==(const Owner&) const = default;

private:
    friend class Clock;
    Owner() = default;

    std::shared_ptr<detail::Lifeline> _lifeline;
};

} // namespace lm
