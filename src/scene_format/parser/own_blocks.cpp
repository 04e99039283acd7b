/*
 * Reads the blocks that change an object made earlier, the blocks whose content is dropped, and
 * the blocks that hold line drawings. A command looks up an existing light or projector and moves
 * it, while segment sets and wireframes build a new line set. Both line readers take their own
 * data first, then call LM_parseContainerData for the part they share, then place and finalize the
 * result. Memory is claimed through spend before lines are added or a shape is built, so a refusal
 * leaves the block without an object.
 */
#include "scene_format/parser/awd2_parser.h"
#include "scene_format/scene_bounds.h"

#include "scene_format/file_format.h"
#include "scene_format/value_objects/scene_vos.h"

#include "platform/engine/light.h"
#include "platform/engine/texture_projector.h"
#include "platform/engine/wireframes.h"

namespace lm::scene {

using namespace awd;
using namespace engine;

// Applies a placement to a light or texture projector that an earlier block made. The leading
// byte, the string and the 16-bit number are read and dropped, as the fields after them can be
// reached in no other way. A parent that is not found is no error here: the target stays where it
// is and still gets the transform, pivot and extras.
void LM_AWD2Parser::parseCommand(BlockReader& reader) {
    reader.u8();
    const std::uint32_t parentId = reader.u32();
    const Matrix4 transform = reader.parseMatrix3D(_accuracyMatrix);
    reader.parseVarStr();
    const auto [foundParent, parentAsset] = getAssetByID(parentId, {Kind::SceneObject});
    const auto parent = foundParent ? as<Node>(parentAsset) : nullptr;
    reader.u16();
    const std::uint16_t kind = reader.u16();
    const ExpectedTypes types{{1, BADDR}};
    const AWDProperties keys = reader.parseProperties(&types);
    if (kind != 1)
        return;
    const auto targetId = toUint32(keys.get(1, 0));
    if (targetId == 0)
        return;
    const auto [found, targetAsset] = getAssetByID(targetId, {Kind::Light, Kind::TextureProjector});
    const auto target = as<Node>(targetAsset);
    if (!found || !target) {
        block().addError(QString("Could not find the light (ID = %1 ( for this CommandBock!").arg(targetId));
        return;
    }
    // A refused nest has two outcomes. If it ended the load, the error is set and the target is
    // left untouched; if the parent merely lies below the target, there is no error and the
    // remaining steps still run.
    if (parent && !nest(*parent, target) && !error().isNull())
        return;
    target->setTransform(transform);
    readPivot(*target, reader);
    // setExtras replaces the whole map, so a command without attributes clears what the target's
    // own block had set.
    setExtras(*target, reader.parseUserAttributes());
    // The record points at the existing object and finalize is not called, so the target keeps the
    // name it already has.
    block().data = target;
}

void LM_AWD2Parser::parseNameSpace(BlockReader& reader) {
    // Read and dropped: the loader finds the file's namespace by itself.
    reader.u8();
    reader.parseVarStr();
}

void LM_AWD2Parser::parseMetaData(BlockReader& reader) {
    const ExpectedTypes types{{1, UINT32}, {2, AWDSTRING}, {3, AWDSTRING}, {4, AWDSTRING}, {5, AWDSTRING}};
    reader.parseProperties(&types);
}

// Reads the tail that segment sets and wireframes share: transform, name, parent, pivot, extras.
// The parent comes after the name here, whereas parseContainer finds it first, so the two layouts
// cannot share a reader. The parent's number is returned rather than applied, which lets the
// caller name the kind of object in its error note.
std::uint32_t LM_AWD2Parser::LM_parseContainerData(Node& node, BlockReader& reader) {
    node.setTransform(reader.parseMatrix3D(_accuracyMatrix));
    node.setName(reader.parseVarStr());
    const std::uint32_t parent = reader.u32();
    readPivot(node, reader);
    setExtras(node, reader.parseUserAttributes());
    return parent;
}

void LM_AWD2Parser::LM_parseSegmentSet(BlockReader& reader) {
    auto set = make<LineSet>();
    const std::uint32_t count = reader.u32();
    const ExpectedTypes types{{1, FLOAT32}, {2, FLOAT32}, {3, FLOAT32}, {4, FLOAT32}, {5, FLOAT32},
                              {6, FLOAT32}, {7, COLOR},   {8, COLOR},   {9, FLOAT32}};
    for (std::uint32_t index = 0; index < count; ++index) {
        // Each segment needs at least its list's length, so the count cannot outrun the block.
        const AWDProperties keys = reader.parseProperties(&types);
        // Claimed line by line: when the budget runs out midway, the lines gathered so far are
        // dropped with the set.
        if (!spend(SceneBounds::LineCost))
            return;
        set->addLine({{keys.get(1, 0), keys.get(2, 0), keys.get(3, 0)},
                      {keys.get(4, 0), keys.get(5, 0), keys.get(6, 0)},
                      toUint32(keys.get(7, 0x333333)) & 0xFFFFFF,
                      toUint32(keys.get(8, 0x333333)) & 0xFFFFFF,
                      keys.get(9, 1)});
    }
    const std::uint32_t parent = LM_parseContainerData(*set, reader);
    placeUnder(parent, set, "segment set");
    finalize(set, set->name());
}

void LM_AWD2Parser::LM_parseWireframe(BlockReader& reader) {
    const std::uint16_t kind = reader.u16();
    // The keys of each kind, in order from key 1.
    static const std::array<std::vector<std::uint8_t>, 7> layouts{{
        {},
        {FLOAT32, FLOAT32, FLOAT32, COLOR, FLOAT32},
        {FLOAT32, FLOAT32, FLOAT32, UINT16, UINT16, COLOR, FLOAT32},
        {FLOAT32, FLOAT32, UINT16, UINT16, COLOR, FLOAT32, AWDSTRING},
        {FLOAT32, INT32, COLOR, FLOAT32, AWDSTRING},
        {FLOAT32, UINT16, UINT16, COLOR, FLOAT32},
        {FLOAT32, FLOAT32, COLOR, FLOAT32, AWDSTRING},
    }};
    ExpectedTypes types;
    // A kind past the table gets no typed keys; its list is still read, and the switch below then
    // makes nothing.
    if (kind < layouts.size()) {
        for (std::size_t index = 0; index < layouts[kind].size(); ++index)
            types[std::uint16_t(index + 1)] = layouts[kind][index];
    }
    const AWDProperties keys = reader.parseProperties(&types);
    const auto color = [&](std::uint16_t key) { return toUint32(keys.get(key, 0xFFFFFF)) & 0xFFFFFF; };
    // The lines that the numbers ask for: at most a few per segment of each direction.
    const bool polygon = kind == WireframeVO::TYPE_POLYGON;
    // Both tables go by kind and must agree with the keys and fallbacks in the switch, or the cost
    // would be for another shape than the one built. For kind 2 without keys 4 and 5, the cost
    // uses 16 and 1, the same as count(4, 16) and count(5, 1).
    const std::array<std::uint16_t, 7> firstKey{0, 0, 4, 3, 2, 2, 0};
    const std::array<double, 7> firstFallback{0, 0, 16, 10, 10, 16, 0}, secondFallback{0, 0, 1, 10, 0, 12, 0};
    const std::size_t at = kind < firstKey.size() ? kind : 0;
    const double first = keys.get(firstKey[at], firstFallback[at]);
    // A polygon has a single count, in key 2; key 3 after it is its color, which must not be taken
    // for a number of segments.
    const double second = polygon ? 0 : keys.get(std::uint16_t(firstKey[at] + 1), secondFallback[at]);
    if (!spend(SceneBounds::wireframeCost(kind, first, second)))
        return;
    const auto count = [&](std::uint16_t key, double fallback) {
        // Holds a count to what can be built: 60000 becomes 4096 and a negative number becomes 0.
        return std::clamp(toInt(keys.get(key, fallback)), 0, 4096);
    };
    Ref<LineSet> wireframe;
    switch (kind) {
    case WireframeVO::TYPE_CUBE:
        wireframe =
            make<WireBox>(Vector3(keys.get(1, 100), keys.get(2, 100), keys.get(3, 100)), color(4), keys.get(5, 1));
        break;
    case WireframeVO::TYPE_CYLINDER:
        wireframe = make<WireframeCylinder>(keys.get(1, 50), keys.get(2, 50), keys.get(3, 100), count(4, 16),
                                            count(5, 1), color(6), keys.get(7, 1));
        break;
    case WireframeVO::TYPE_PLANE:
        wireframe = make<WireframePlane>(keys.get(1, 100), keys.get(2, 100), count(3, 10), count(4, 10), color(5),
                                         keys.get(6, 1), keys.text(7, "yz"));
        break;
    case WireframeVO::TYPE_POLYGON:
        wireframe =
            make<WireframeRegularPolygon>(keys.get(1, 50), count(2, 10), color(3), keys.get(4, 1), keys.text(5, "yz"));
        break;
    case WireframeVO::TYPE_SPHERE:
        wireframe = make<WireframeSphere>(keys.get(1, 50), count(2, 16), count(3, 12), color(4), keys.get(5, 1));
        break;
    case WireframeVO::TYPE_TETRAHEDRON:
        wireframe =
            make<WireframeTetrahedron>(keys.get(1, 50), keys.get(2, 50), color(3), keys.get(4, 1), keys.text(5, "yz"));
        break;
    default: return;
    }
    const std::uint32_t parent = LM_parseContainerData(*wireframe, reader);
    placeUnder(parent, wireframe, "wireframe");
    finalize(wireframe, wireframe->name());
}

} // namespace lm::scene
