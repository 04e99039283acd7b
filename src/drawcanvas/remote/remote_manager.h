#pragma once

#include "drawcanvas/remote/remote_object.h"

#include <QHash>

#include <functional>

namespace lm::drawcanvas {

/// The two registries of the drawing canvas: the types that plain forms may name, and the live objects by id. Both
/// belong to the one canvas root and are emptied when it goes.
///
/// The live registry holds its objects strongly until they leave it; commands and strokes leave it when disposed.
/// Types are registered with their kind, so that a reader can refuse a name that does not belong where it reads
/// before anything is made: making some objects has effects of its own.
class RemoteManager {
public:
    RemoteManager() = delete;

    enum class Kind {
        /// A command that may stand in a recording or come from a peer.
        Command,
        /// A stroke: a command that holds its segments.
        StrokeMacro,
        /// One segment of a stroke; only a stroke holds these.
        Segment,
        /// A part of the canvas (the brush, a render canvas, a recording): never made from outside.
        Part,
    };
    using Maker = std::function<Ref<Object>()>;

    /// The first registration of a name wins.
    static void registerRemoteType(const QString& name, Maker maker, Kind kind);
    template <class T>
    static void registerRemoteType(const QString& name, Kind kind) {
        registerRemoteType(
            name, [] { return Ref<Object>(make<T>()); }, kind);
    }
    static bool isRegistered(const QString& name);
    static std::optional<Kind> kindOf(const QString& name);
    /// Null for an unknown name.
    static Ref<Object> createRemoteInstance(const QString& name);
    /// Null unless the name is registered as one of the given kinds: nothing is made otherwise.
    static Ref<Object> createRemoteInstance(const QString& name, std::initializer_list<Kind> kinds);

    static Ref<Object> getRemoteObjectById(const QString& id);
    template <class T>
    static Ref<T> get(const QString& id) {
        return as<T>(getRemoteObjectById(id));
    }
    /// Ignored for an empty id or one that another object holds.
    static void addRemoteObject(const Ref<Object>& object);
    static void removeRemoteObjectById(const QString& id);
    /// Only when the object is the one registered under its id.
    static void removeRemoteObject(const Object& object);
    static std::size_t liveCount();
    /// Forgets every live object and every type.
    static void removeAll();

    /// For an object that takes its id in its constructor, before it can be referenced: registered by `settle`.
    static void addPending(Object* object);
    static void settle(const Ref<Object>& object);
};

} // namespace lm::drawcanvas
