/*
 * Manages how objects begin, end and learn of each other's end. A lifeline, created on first
 * demand, outlives its object and tells owners and weak references that it is gone. After
 * construction, finishConstruction marks the object as shared and runs its second phase; dispose
 * later stops timers, drops any self-hold and calls onDispose. Objects that hold themselves sit in
 * a global map until they let go.
 */
#include "platform/core/object.h"

#include "platform/core/global.h"
#include "platform/core/property_table.h"

#include <QRegularExpression>
#include <atomic>
#include <cxxabi.h>
#include <map>

namespace lm {
namespace {

std::atomic<std::size_t> objectCount;
std::uint64_t lastHoldId = 0;
Global<std::map<std::uint64_t, Ref<Object>>> selfHeld;

} // namespace

detail::FunctionId detail::nextLambdaId() {
    static std::atomic<std::uintptr_t> serial;
    return {0, 0, ++serial};
}

Owner::Owner(const Object* object) {
    // A null owner must not pass for `none()`: it counts as one that is gone.
    _lifeline = object ? object->lifeline() : std::make_shared<detail::Lifeline>();
}

bool Owner::isGone() const {
    if (!_lifeline)
        return false;
    const Object* object = _lifeline->object;
    return !object || object->isDisposed() || !object->exists();
}

Ref<Object> Owner::pin() const {
    return _lifeline ? ref(_lifeline->object) : nullptr;
}

Object::Object() {
    ++objectCount;
}

Object::~Object() {
    stopTimers();
    if (_lifeline)
        _lifeline->object = nullptr;
    --objectCount;
}

void Object::dispose() {
    if (std::exchange(_isDisposed, true))
        return;
    // letGo may drop the last other reference, and onDispose still has to run on a living object.
    const auto self = ref(this);
    stopTimers();
    letGo();
    onDispose();
}

const PropertyTable& Object::properties() const {
    static const PropertyTable table;
    return table;
}

QString Object::className() const {
    static const QRegularExpression namespaces(R"(^((\w+|\(anonymous namespace\))::)+)");
    // The demangled name is allocated with malloc, so it must go back through free.
    const std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, nullptr), &std::free);
    return QString::fromUtf8(name.get()).remove(namespaces);
}

std::size_t Object::liveCount() {
    return objectCount;
}

void Object::holdSelf() {
    if (_holdId || _isDisposed)
        return;
    _holdId = ++lastHoldId;
    selfHeld->emplace(_holdId, shared_from_this());
}

void Object::letGo() {
    // The extracted node dies only after the map is consistent again, so a destructor it triggers
    // may use the map.
    if (_holdId)
        selfHeld->extract(std::exchange(_holdId, 0));
}

bool Object::disposeSelfHeld() {
    const bool any = selfHeld.isCreated() && !selfHeld->empty();
    // Newest first. holdSelf refuses disposed objects, so each dispose here reaches letGo and
    // removes its entry; that is what ends the loop.
    while (any && !selfHeld->empty())
        selfHeld->rbegin()->second->dispose();
    return any;
}

const std::shared_ptr<detail::Lifeline>& Object::lifeline() const {
    if (!_lifeline)
        _lifeline = std::make_shared<detail::Lifeline>(const_cast<Object*>(this));
    return _lifeline;
}

void detail::finishConstruction(Object& object) {
    // Until now the weak pointer was empty, and exists() would have taken the object for a
    // destroyed one without this flag.
    object._isShared = true;
    object.construct();
}

void Object::stopTimers() {
    if (_lifeline && std::exchange(_lifeline->hasTimers, false))
        Clock::cancelAll(this);
}

} // namespace lm
