/*
 * Looks up a property of an engine object by its name as text. The tests go from what any asset
 * has, through meshes, to nodes, and a match returns at once. An unknown name, or one that does
 * not suit the object's type, falls through to an empty result. Names must match exactly, case
 * included.
 */
#include "platform/engine/properties.h"

#include "platform/engine/mesh.h"
#include "platform/engine/node.h"

namespace lm::engine {

std::optional<Value> readProperty(const Asset& object, const QString& name) {
    if (name == "id")
        return Value(object.id());
    if (name == "name")
        return Value(object.name());
    if (name == "kind")
        return Value(object.kind());
    // A mesh asked for any other name goes on to the tests below.
    if (const auto* mesh = dynamic_cast<const Mesh*>(&object); mesh && name == "castsShadows")
        return Value(mesh->castsShadows());
    const auto* node = dynamic_cast<const Node*>(&object);
    if (!node)
        return std::nullopt;
    // Pairs a name with a pointer to its getter, so a further number needs just a row here. The
    // getter must be const, take no arguments and return double; one that returns bool belongs in
    // the table of flags.
    static const std::pair<const char*, double (Node::*)() const> numbers[]{{"x", &Node::x},
                                                                            {"y", &Node::y},
                                                                            {"z", &Node::z},
                                                                            {"rotationX", &Node::rotationX},
                                                                            {"rotationY", &Node::rotationY},
                                                                            {"rotationZ", &Node::rotationZ},
                                                                            {"scaleX", &Node::scaleX},
                                                                            {"scaleY", &Node::scaleY},
                                                                            {"scaleZ", &Node::scaleZ}};
    for (const auto& [key, read] : numbers) {
        if (name == QLatin1String(key))
            return Value((node->*read)());
    }
    static const std::pair<const char*, bool (Node::*)() const> flags[]{{"visible", &Node::visible},
                                                                        {"mouseEnabled", &Node::mouseEnabled},
                                                                        {"mouseChildren", &Node::mouseChildren},
                                                                        {"isMirrored", &Node::isMirrored}};
    for (const auto& [key, read] : flags) {
        if (name == QLatin1String(key))
            return Value((node->*read)());
    }
    return std::nullopt;
}

} // namespace lm::engine
