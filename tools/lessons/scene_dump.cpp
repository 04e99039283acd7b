/*
 * Loads a scene file through the asset library and prints what the parser made of it: the header,
 * the blocks in file order and the node tree. dumpScene() drives the load on virtual time until it
 * finishes, then passes each block's asset to describe() and the root nodes to printTree().
 * Metadata and namespace blocks leave no asset, so ownFields() walks the same bytes a second time
 * and returns their lines by block index. A load that fails midway still prints the blocks it got
 * to, with the error as the last line.
 */
#include "scene_dump.h"

#include "scene_format/body_reader.h"
#include "scene_format/file_format.h"
#include "scene_format/parser/awd2_parser.h"

#include "platform/codec/compression.h"

#include "platform/core/time_sources.h"
#include "platform/engine/animation_data.h"
#include "platform/engine/camera.h"
#include "platform/engine/light.h"
#include "platform/engine/mesh.h"
#include "platform/engine/methods.h"
#include "platform/engine/off_center_lens.h"
#include "platform/engine/primitives.h"
#include "platform/engine/sky_box.h"
#include "platform/engine/texture_projector.h"
#include "platform/engine/wireframes.h"

#include <QtEndian>

namespace lm::tools {
namespace {

using namespace engine;
using scene::LM_AWD2Parser;

QString number(double value) {
    return numberText(value);
}

QString vector(const Vector3& value) {
    return "(" + number(value.x) + ", " + number(value.y) + ", " + number(value.z) + ")";
}

// Padded to six digits, so that a dark colour keeps its leading zeros: 0x2F becomes "#00002f".
QString color(Rgb value) {
    return "#" + QString::number(value, 16).rightJustified(6, '0');
}

// Accepts null and prints "none", so callers can pass optional references without a test.
QString nameOf(const Asset* asset) {
    return asset ? asset->kind() + " \"" + asset->name() + "\"" : QString("none");
}

// Returns an empty string when there are no extras; otherwise the text begins with a space, so the
// caller can append it either way.
QString extrasOf(const Asset& asset) {
    QStringList items;
    for (const auto& [key, value] : asset.extra)
        items << key + "=" + (value.isBool() ? QString(value.toBool() ? "true" : "false") : value.toString());
    return items.isEmpty() ? QString() : " extras {" + items.join(", ") + "}";
}

// The position is always printed; rotation, scale and pivot appear only when they differ from
// their defaults, which keeps the lines of plain nodes short.
QString placeOf(const Node& node) {
    QString text = " at " + vector(node.position());
    if (node.rotation() != Vector3())
        text += " turned " + vector(node.rotation());
    if (node.scale() != Vector3(1))
        text += " scaled " + vector(node.scale());
    if (node.pivot() != Vector3())
        text += " pivot " + vector(node.pivot());
    return text;
}

/// The decoded fields of what a block made.
QString describe(const Asset& asset) {
    // The text grows from general to special: name, parts, place, the fields of one kind, extras.
    // The test for nodes stands apart from the chain after it, because meshes, lights, cameras and
    // line sets are nodes too and need both their place and their own fields.
    QString text = nameOf(&asset);
    if (const auto* geometry = dynamic_cast<const Geometry*>(&asset)) {
        QStringList parts;
        for (const Ref<SubGeometry>& part : geometry->subGeometries())
            parts << QString("%1 vertices, %2 triangles%3%4")
                         .arg(part->vertexCount())
                         .arg(part->triangleCount())
                         .arg(part->uvs() ? ", uvs" : "")
                         .arg(part->normals() ? ", normals" : "");
        text += " parts [" + parts.join("; ") + "]";
    }
    if (const auto* node = dynamic_cast<const Node*>(&asset))
        text += placeOf(*node);
    if (const auto* mesh = dynamic_cast<const Mesh*>(&asset)) {
        QStringList materials;
        // A part without a material of its own shows the mesh's, so that one is printed in its
        // place; "none" means that neither has one.
        for (const Ref<SubMesh>& subMesh : mesh->subMeshes())
            materials << nameOf(subMesh->material() ? subMesh->material().get() : mesh->material().get());
        text += " geometry " + nameOf(mesh->geometry().get()) + " materials [" + materials.join(", ") + "]";
        if (!mesh->castsShadows())
            text += " casts no shadows";
    } else if (const auto* light = dynamic_cast<const Light*>(&asset)) {
        text += " color " + color(light->color()) + " ambient " + number(light->ambient()) + " diffuse " +
                number(light->diffuse()) + " specular " + number(light->specular());
        if (const auto* point = dynamic_cast<const PointLight*>(light))
            text += " radius " + number(point->radius()) + " fall-off " + number(point->fallOff());
        if (const auto* directional = dynamic_cast<const DirectionalLight*>(light))
            text += " direction " + vector(directional->direction());
        if (light->shadowMapper())
            text +=
                " shadows " + nameOf(light->shadowMapper().get()) + " " + number(light->shadowMapper()->depthMapSize);
    } else if (const auto* camera = dynamic_cast<const Camera*>(&asset)) {
        // The lens is dereferenced without a test, so a camera must have one. The tests below are
        // separate ifs rather than a chain, so a lens that matches several types prints the fields
        // of each.
        const Lens& lens = *camera->lens();
        text += " lens " + lens.kind() + " near " + number(lens.nearPlane()) + " far " + number(lens.farPlane());
        if (const auto* perspective = dynamic_cast<const PerspectiveLens*>(&lens))
            text += " field of view " + number(perspective->fieldOfView());
        if (const auto* orthographic = dynamic_cast<const OrthographicLens*>(&lens))
            text += " height " + number(orthographic->projectionHeight());
        if (const auto* offCenter = dynamic_cast<const OrthographicOffCenterLens*>(&lens))
            text += " bounds " + number(offCenter->minX) + " " + number(offCenter->maxX) + " " +
                    number(offCenter->minY) + " " + number(offCenter->maxY);
    } else if (const auto* lines = dynamic_cast<const LineSet*>(&asset)) {
        // From here the tests narrow `lines` further; each is independent, so a wireframe sphere
        // can print its colour and thickness as well as its radius and segments.
        text += QString(" %1 lines").arg(lines->lines().size());
        if (const auto* box = dynamic_cast<const WireBox*>(lines))
            text += " size " + vector(box->size()) + " color " + color(box->color());
        if (const auto* wire = dynamic_cast<const WireframePrimitive*>(lines))
            text += " color " + color(wire->color()) + " thickness " + number(wire->thickness());
        if (const auto* sphere = dynamic_cast<const WireframeSphere*>(lines))
            text += QString(" radius %1 segments %2 by %3")
                        .arg(number(sphere->radius))
                        .arg(sphere->segmentsW)
                        .arg(sphere->segmentsH);
    } else if (const auto* sky = dynamic_cast<const SkyBox*>(&asset)) {
        text += " cube map " + nameOf(sky->cubeMap().get());
    } else if (const auto* material = dynamic_cast<const Material*>(&asset)) {
        if (const auto* colored = dynamic_cast<const ColorMaterial*>(material))
            text += " color " + color(colored->color());
        if (const auto* textured = dynamic_cast<const TextureMaterial*>(material))
            text += " texture " + nameOf(textured->texture().get());
        text += " alpha " + number(material->alpha()) + " blend " + material->blendMode + " gloss " +
                number(material->gloss());
        if (material->lightPicker())
            text += " lights " + nameOf(material->lightPicker().get());
        // The casts give five different pointer types the one type that the list needs. Methods
        // that are not set stay null and are skipped. Those that are set print their kind only,
        // while the effect methods below print their name as well.
        for (const Asset* method : {static_cast<const Asset*>(material->ambientMethod.get()),
                                    static_cast<const Asset*>(material->diffuseMethod.get()),
                                    static_cast<const Asset*>(material->specularMethod.get()),
                                    static_cast<const Asset*>(material->normalMethod.get()),
                                    static_cast<const Asset*>(material->shadowMethod.get())}) {
            if (method)
                text += " " + method->kind();
        }
        for (const Ref<EffectMethod>& effect : material->effectMethods)
            text += " " + nameOf(effect.get());
    } else if (const auto* texture = dynamic_cast<const Texture*>(&asset)) {
        text += QString(" %1 by %2").arg(texture->image().width()).arg(texture->image().height());
    } else if (const auto* picker = dynamic_cast<const LightPicker*>(&asset)) {
        QStringList lights;
        for (const Ref<Light>& light : picker->lights())
            lights << nameOf(light.get());
        text += " [" + lights.join(", ") + "]";
    }
    return text + extrasOf(asset);
}

void printTree(const Node& top, QTextStream& out) {
    // On a stack of its own: a file may nest as deep as the reader allows.
    std::vector<std::pair<const Node*, int>> pending{{&top, 0}};
    while (!pending.empty()) {
        // Copied, not bound by reference, because pop_back() destroys the element on the next
        // line.
        const auto [node, depth] = pending.back();
        pending.pop_back();
        out << QString(depth * 2 + 2, ' ') << nameOf(node) << placeOf(*node) << "\n";
        const auto& children = node->children();
        // Pushed in reverse so that the first child is popped first. With children A and B, B goes
        // in before A; A and everything below it are printed before B, which gives the order of a
        // recursive walk.
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            pending.emplace_back(child->get(), depth + 1);
    }
}

/// The fields of a metadata or namespace block, which the reader reads past: one line each.
QStringList decodedFields(std::uint8_t type, QByteArrayView data) {
    using namespace scene::awd;
    // These two read at any alignment but check no bounds; each use has to follow a size test.
    const auto u16At = [&](qsizetype at) { return qFromLittleEndian<std::uint16_t>(data.data() + at); };
    const auto u32At = [&](qsizetype at) { return qFromLittleEndian<std::uint32_t>(data.data() + at); };
    QStringList lines;
    if (type == NAMESPACE) {
        // A namespace is one byte of id, two bytes of text length, then the text. The first test
        // guards the second, which already reads the length: a length of 5 needs 8 bytes in all.
        if (data.size() < 3 || data.size() < 3 + u16At(1))
            return {"namespace cannot be read"};
        return {
            QString("namespace %1 \"%2\"").arg(std::uint8_t(data[0])).arg(QString::fromUtf8(data.sliced(3, u16At(1))))};
    }
    static const std::map<std::uint16_t, const char*> names{
        {1, "written"}, {2, "encoder"}, {3, "encoder version"}, {4, "generator"}, {5, "generator version"}};
    // The block opens with the four-byte length of its list, which must fit in what follows. The
    // size test comes first, so the subtraction cannot go below zero. Bytes after the list are
    // ignored.
    if (data.size() < 4 || u32At(0) > std::uint64_t(data.size() - 4))
        return {"metadata cannot be read"};
    const QByteArrayView list = data.sliced(4, u32At(0));
    // An entry is a two-byte key, a four-byte length and the value. A value of 3 bytes moves `at`
    // on by 9, and an empty one still by 6, so the loop always ends.
    for (qsizetype at = 0; at < list.size();) {
        // At least six bytes must remain before the length is read, and the length is compared
        // with what is left, not added to the position, so a huge value cannot overflow. Entries
        // read before a broken one stay in the output.
        if (list.size() - at < 6 ||
            qFromLittleEndian<std::uint32_t>(list.data() + at + 2) > std::uint64_t(list.size() - at - 6)) {
            lines << "the rest of the metadata cannot be read";
            break;
        }
        const auto key = qFromLittleEndian<std::uint16_t>(list.data() + at);
        const auto length = qFromLittleEndian<std::uint32_t>(list.data() + at + 2);
        const QByteArrayView value = list.sliced(at + 6, length);
        at += 6 + qsizetype(length);
        const auto name = names.find(key);
        // A key outside the table shows only its size. Key 1 is read as a number only when its
        // value has four bytes; with another length it is printed as text like the rest.
        if (name == names.end())
            lines << QString("key %1: %2 bytes").arg(key).arg(length);
        else if (key == 1 && length == 4)
            lines << QString("written: %1 (milliseconds since 1970, modulo 2^32)")
                         .arg(qFromLittleEndian<std::uint32_t>(value.data()));
        else
            lines << QString("%1: \"%2\"").arg(name->second, QString::fromUtf8(value));
    }
    return lines;
}

/// Walks the body again, as far as the reader went, for the content of its metadata and namespace blocks.
std::map<std::size_t, QStringList> ownFields(const QByteArray& file, std::size_t blocks) {
    using namespace scene::awd;
    std::map<std::size_t, QStringList> fields;
    if (file.size() < HEADER_SIZE)
        return fields;
    // Damage in the body ends this walk quietly and keeps the fields found so far. The reader is
    // built inside the try so that an error in its constructor is caught as well.
    try {
        BodyReader body(file);
        for (std::size_t index = 0; index < blocks; ++index) {
            const QByteArray head = body.next(BLOCK_HEADER_SIZE, true).first;
            if (head.size() < BLOCK_HEADER_SIZE)
                break;
            // In a block's header the type is at byte 5, the flags at 6 and the length,
            // little-endian, at 7.
            const auto type = std::uint8_t(head[5]), flags = std::uint8_t(head[6]);
            const auto length = qFromLittleEndian<std::uint32_t>(head.constData() + 7);
            // Read by its type alone, as the reader reads it, in whatever namespace it stands.
            const bool wanted = (type == NAMESPACE || type == METADATA) && length <= (1 << 20);
            // Called for unwanted blocks too, because the reader has to move past their data to
            // reach the next header. Blocks above 1 MiB are passed over in the same way.
            QByteArray data = body.next(length, wanted).first;
            if (!wanted)
                continue;
            // The same 1 MiB limit is given for the unpacked data, since a small block may unpack
            // to a very large one. The LZMA flag only counts when the block is marked as
            // compressed.
            if (scene::testFlags(flags, BLOCK_COMPRESSED))
                data = codec::decompress(
                    data, scene::testFlags(flags, BLOCK_LZMA) ? codec::Compression::Lzma : codec::Compression::Zlib,
                    1 << 20);
            // Keyed by the block's place in the file, not by its id, to match the index into
            // blocksInOrder().
            fields[index] = decodedFields(type, data);
        }
    } catch (const codec::FormatError&) {
    }
    return fields;
}

// Names follow the order of the table, and bits outside it are left out; the caller prints the raw
// number beside them. No flags give an empty string.
QString flagNames(unsigned flags) {
    using namespace scene::awd;
    static const std::array<std::pair<unsigned, const char*>, 8> names{{{STREAMING, "streaming"},
                                                                        {MATRIX_PRECISION, "matrix64"},
                                                                        {GEOMETRY_PRECISION, "geometry64"},
                                                                        {PROPERTY_PRECISION, "properties64"},
                                                                        {ATTRIBUTE_PRECISION, "attributes64"},
                                                                        {NORMALS_OPTION, "normals"},
                                                                        {TANGENTS_OPTION, "tangents"},
                                                                        {EMBEDDED_TEXTURES, "embedded-textures"}}};
    QStringList set;
    for (const auto& [bit, name] : names) {
        if (flags & bit)
            set << name;
    }
    return set.join(" ");
}

} // namespace

bool dumpScene(const QByteArray& bytes, QTextStream& out) {
    // Declared first, so that it is in place before the load starts and goes away after everything
    // that uses it.
    VirtualTime time;
    const Ref<AssetLibrary> library = AssetLibrary::instance("lesson-tool");
    // Must come before load(), which needs a parser that recognises the bytes; without one there
    // is no token and the function ends below.
    library->enableParser(&LM_AWD2Parser::supportsData, &LM_AWD2Parser::create);
    const Ref<LoaderToken> token = library->load(bytes, "dump");
    if (!token) {
        out << "error: the file is not a scene file (it does not begin with \"AWD\")\n";
        return false;
    }
    QString error;
    bool complete = false;
    token->on(LoaderToken::RESOURCE_COMPLETE, Owner::none(), [&] { complete = true; });
    token->on(LoaderToken::LOAD_ERROR, Owner::none(), [&](const QString& reason) { error = reason; });
    // Time moves only here, one millisecond at a time, so the load advances without real waiting.
    // Both handlers are attached before the first step.
    while (!token->isFinished())
        time.advance(1ms);
    // The unchecked cast relies on this parser being the one enabled above.
    const auto parser = std::static_pointer_cast<LM_AWD2Parser>(token->parser());

    // Absent when the load failed before the header was read. The compression is clamped to 2, so
    // an unexpected value cannot index past the three names.
    if (const auto& header = parser->header()) {
        out << QString("header: AWD %1.%2, flags 0x%3 (%4), compression %5, body %6 bytes\n")
                   .arg(header->major)
                   .arg(header->minor)
                   .arg(header->flags, 4, 16, QChar('0'))
                   .arg(flagNames(header->flags))
                   .arg(std::array{"none", "deflate", "lzma"}[std::min<int>(header->compression, 2)])
                   .arg(header->bodyLength);
    }
    // Limited to the number of blocks the parser got to, so that a broken file is not walked
    // further here than there.
    const std::map<std::size_t, QStringList> fields = ownFields(bytes, parser->blocksInOrder().size());
    for (std::size_t index = 0; index < parser->blocksInOrder().size(); ++index) {
        const auto& block = parser->blocksInOrder()[index];
        out << QString("block %1: type %2 (%3), namespace %4, flags 0x%5, %6 bytes\n")
                   .arg(block->id)
                   .arg(block->type)
                   .arg(scene::awd::blockTypeName(block->type))
                   .arg(block->nameSpace)
                   .arg(block->flags, 2, 16, QChar('0'))
                   .arg(block->len);
        // A block prints either the asset it made or, failing that, the name it carried; one with
        // neither prints nothing here, but its fields and problems still follow.
        if (block->data)
            out << "  " << describe(*block->data) << "\n";
        else if (!block->name.isEmpty())
            out << "  named \"" << block->name << "\", nothing made\n";
        if (const auto found = fields.find(index); found != fields.end()) {
            for (const QString& line : found->second)
                out << "  " << line << "\n";
        }
        for (const QString& message : block->errorMessages)
            out << "  problem: " << message << "\n";
    }
    out << "tree:\n";
    for (const Ref<Asset>& asset : library->assets("dump")) {
        // Starts from nodes without a parent only: the others are reached through their parents
        // and would otherwise be printed twice.
        if (const auto node = as<Node>(asset); node && !node->parent())
            printTree(*node, out);
    }
    // Has to wait until the printing is done, and comes before the result is tested so that a
    // failed load is cleared away too.
    library->removeNamespace("dump", false);
    if (!complete) {
        out << "error: " << error << "\n";
        return false;
    }
    return true;
}

} // namespace lm::tools
