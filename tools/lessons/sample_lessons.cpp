/*
 * Builds the sample and test content in code rather than from stored models: each model function
 * fills a scene, records its frames and returns an encoded payload. recordingFile() wraps that
 * payload into a recording file, and writeModule() puts the files on disk beside a catalogue, then
 * repeats them in the "resources" layout. The ids in SampleModels tie it together, since the
 * catalogue's entries, the file names and the resource folders are all made from them. A thrown
 * Error ends the work in the two public functions, which print it and return false.
 */
#include "sample_lessons.h"

#include "animator/controller/scene_animation.h"
#include "animator/records/label_data.h"
#include "platform/engine/animation_data.h"
#include "platform/engine/light.h"
#include "platform/engine/line_set.h"
#include "platform/engine/primitives.h"
#include "platform/engine/view.h"
#include "platform/runtime/files.h"
#include "projects/format/project_serializer.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace lm::tools {
namespace {

using namespace animator;
using engine::Vector3;

// The order sets each icon's column in the sheet. Each name serves twice: as the SVG's file name
// in the Qt resources, and with "icon_" in front as the name that the structures and the catalogue
// refer to. A renamed icon therefore has to be changed in all of these places.
const QStringList Icons{"nucleus", "shell", "electron", "bond"};

/// The module's icons side by side at one size, with the atlas that names them.
std::pair<QByteArray, QString> iconAtlas(int size) {
    // One row of square cells: for size 48 the four icons give a sheet of 192 by 48, and
    // "electron", at index 2, starts at x = 96.
    QImage sheet(size * int(Icons.size()), size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so without this the gaps around the icons would show
    // garbage.
    sheet.fill(Qt::transparent);
    QPainter painter(&sheet);
    QString xml = "<TextureAtlas imagePath=\"icons.png\">";
    for (int i = 0; i < Icons.size(); ++i) {
        QFile file(":/praxel/" + Icons[i] + ".svg");
        file.open(QIODevice::ReadOnly);
        QSvgRenderer(file.readAll()).render(&painter, QRectF(i * size, 0, size, size));
        // %3 stands twice because the cells are square: one argument fills both width and height.
        xml += QString(R"(<SubTexture name="icon_%1" x="%2" y="0" width="%3" height="%3"/>)")
                   .arg(Icons[i])
                   .arg(i * size)
                   .arg(size);
    }
    // The painter has to let go of the sheet before the sheet is encoded; ending it here ensures
    // that all drawing has reached the image.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    sheet.save(&buffer, "PNG");
    return {png, xml + "</TextureAtlas>"};
}

/// A picture of faint bands, for the one textured part.
Ref<engine::Texture> bands() {
    QImage image(64, 64, QImage::Format_ARGB32);
    // y / 8 numbers the bands from 0 to 7. Rows 0 to 7 are band 0 and take the lighter red, rows 8
    // to 15 are band 1 and take the darker one, and so on, four bands of each.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, (y / 8) % 2 ? qRgb(0xB7, 0x23, 0x23) : qRgb(0xD9, 0x5C, 0x5C));
    return make<engine::Texture>(image);
}

// The name is more than a caption: the structure XML of atom() and molecule() uses the same
// strings as element ids, so a mesh and its element have to be renamed together.
Ref<engine::Mesh> mesh(const Ref<engine::Geometry>& geometry, const Ref<engine::Material>& material,
                       const QString& name, const Vector3& at) {
    auto made = make<engine::Mesh>(geometry, material);
    made->setName(name);
    made->setPosition(at);
    return made;
}

// Each call makes a new material, even for an equal colour. Meshes that are meant to share one
// must be given the same Ref, as the two inner shells of the atom are.
Ref<engine::ColorMaterial> color(Rgb rgb) {
    return make<engine::ColorMaterial>(rgb);
}

/// A label record as the label controller stores one: anchored on top of an object of that radius, its text above
/// and to the right, as tall as the controller makes it at the lesson's usual distance.
Ref<LabelData> label(const QString& id, const QString& base, const QString& text, const QString& type, double radius) {
    // Only id, base, text, type and the anchor's height differ between labels. For the nucleus,
    // radius 2 puts the origin at (0, 2, 0), the top of its sphere, so the radius passed in should
    // be that of the mesh.
    auto record = make<LabelData>();
    record->id = id;
    record->base_uid = base;
    record->text = text;
    record->size = 1.5;
    record->origin = {0, radius, 0};
    record->surfaceNormal = engine::Vector3(0, 1, 0);
    record->position = {2.5, 2, 0};
    record->color = 0x303B50;
    record->type = type;
    record->defaultOpened = true;
    return record;
}

// The list is marked as a vector of objects and given the alias of its element type, in addition
// to holding the records themselves.
Value labelList(std::initializer_list<Ref<LabelData>> records) {
    auto list = make<ValueList>();
    list->type = ValueList::Type::ObjectVector;
    list->elementAlias = "LabelData";
    for (const auto& record : records)
        list->items.emplace_back(record);
    return list;
}

// Every entry needs exactly one text per language, in the order en, pt, de, es, because the texts
// are picked by the language's index without a check. Keys and texts go into the XML as they
// stand, so they must not contain characters such as & or <.
QString words(const QList<std::pair<QString, QStringList>>& entries) {
    const QStringList languages{"en", "pt", "de", "es"};
    QString xml = "<locales>";
    for (int lang = 0; lang < languages.size(); ++lang) {
        xml += "<locale lang=\"" + languages[lang] + "\">";
        for (const auto& [key, texts] : entries)
            xml += "<word key=\"" + key + "\">" + texts[lang] + "</word>";
        xml += "</locale>";
    }
    return xml + "</locales>";
}

/// One model: its scene, recorded frame by frame.
class Model {
public:
    // The animation is made from the view, which works because _view is declared before _animation
    // and members are initialised in the order of their declaration. Swapping the two declarations
    // would pass on a view that does not exist yet.
    Model() : _animation(make<SceneAnimation>(_view)) {}

    engine::Scene& scene() { return *_view->scene(); }
    SceneAnimation& animation() { return *_animation; }

    template <class Pose>
    void record(int frames, Pose pose) {
        // The scene has to be complete before this call, since it is what the animation takes its
        // objects from. The loop starts at 1, so `pose` never sees frame 0: that frame is the
        // scene as it was built. With frames = 1 the pose is not called at all.
        _animation->loadSceneObjects();
        for (int frame = 1; frame < frames; ++frame) {
            pose(frame);
            _animation->saveFrameAt(frame);
        }
    }

    // Call this after record(), since it encodes what was recorded. An empty structure or locale
    // leaves its entry out altogether instead of storing an empty one. The caller may still add
    // extras or change the result before it asks for the consolidated bytes.
    std::shared_ptr<LPLData> payload(const QString& structure, const QString& locale, const Value& labels) {
        const auto data = _animation->encodeToLPL();
        if (!data)
            throw Error("the scene could not be written");
        if (!structure.isEmpty())
            data->addExtraData(LPLData::EXTRAS_STRUCT_KEY, XmlText{structure});
        if (!locale.isEmpty())
            data->addExtraData(LPLData::EXTRAS_LOCALE_KEY, XmlText{"<data>" + locale + "</data>"});
        // Labels that were not given are stored as an explicit null, not as undefined.
        data->setLabelsData(labels.isUndefined() ? Value(nullptr) : labels);
        return data;
    }

private:
    Ref<engine::View> _view = make<engine::View>();
    Ref<SceneAnimation> _animation;
};

/// An atom: a banded nucleus, three shells of which two share a colour, an electron in front of the nucleus that
/// leaves and comes back, its orbit's axes, a bond of three parts in two colours, a pulsing halo, a moving camera and a
/// light; 60 frames with a still stretch.
QByteArray atom() {
    Model model;
    auto& scene = model.scene();
    // Held in one Ref so that the inner and middle shells really share a material; the outer shell
    // gets its own.
    const auto shared = color(0x2F7AC6);
    const auto nucleus = mesh(make<engine::SphereGeometry>(engine::SphereShape{.radius = 2}),
                              make<engine::TextureMaterial>(bands()), "Nucleus", {});
    const auto inner = mesh(make<engine::TorusGeometry>(engine::TorusShape{.radius = 4, .tubeRadius = 0.15}), shared,
                            "ShellInner", {});
    const auto middle = mesh(make<engine::TorusGeometry>(engine::TorusShape{.radius = 6, .tubeRadius = 0.15}), shared,
                             "ShellMiddle", {});
    const auto outer = mesh(make<engine::TorusGeometry>(engine::TorusShape{.radius = 8, .tubeRadius = 0.15}),
                            color(0x8CA0B6), "ShellOuter", {});
    // This start is what the pose below yields for a turn of 0, (4 sin 0, 0, -4 cos 0) = (0, 0,
    // -4), so frame 0 joins frame 1 without a jump. The distance 4 is also the inner shell's
    // radius.
    const auto electron =
        mesh(make<engine::SphereGeometry>(engine::SphereShape{.radius = 0.6}), color(0xFFC200), "Electron", {0, 0, -4});
    // Three parts over two colours.
    const auto bondShape = make<engine::Geometry>();
    // Cylinders of height 1, moved by -1, 0 and 1, stand end to end as one rod of height 3.
    for (const double y : {-1.0, 0.0, 1.0}) {
        engine::CylinderGeometry part(engine::CylinderShape{.topRadius = 0.3, .bottomRadius = 0.3, .height = 1});
        const auto& source = part.subGeometries().front();
        // Works on a copy, because the source's vertices are to stay as they are. Positions are x,
        // y, z triples, so starting at 1 and stepping by 3 touches the y values alone. Moving a
        // part changes neither its normals, its uvs nor its indices, so those are taken over from
        // the source.
        auto positions = *source->positions();
        for (std::size_t i = 1; i < positions.size(); i += 3)
            positions[i] += float(y);
        bondShape->addSubGeometry(
            make<engine::SubGeometry>(std::make_shared<const std::vector<float>>(std::move(positions)),
                                      source->normals(), source->uvs(), source->indices()));
    }
    const auto bond = mesh(bondShape, color(0x35BD35), "Bond", {10, 0, 0});
    // Index 1 is the part at y = 0. The parts above and below have no material of their own set
    // here and show the mesh's green.
    bond->subMeshes()[1]->setMaterial(color(0x264367));
    const auto halo =
        mesh(make<engine::SphereGeometry>(engine::SphereShape{.radius = 2.4}), color(0xDCEBF8), "Halo", {});
    // The same alpha stands in the Halo element of the structure below; keep the two equal.
    halo->material()->setAlpha(0.3);
    const auto pulse = make<engine::VertexAnimationSet>();
    auto clip = make<engine::VertexClipNode>();
    clip->setName("pulse");
    // One duration per frame: four of 250 make a clip of 1000 ms. The radii rise from 2.4 to 2.8
    // and return by way of 2.6, so the last frame leads back to the first. The spheres differ in
    // radius only, which keeps their vertices matched from frame to frame, and the first equals
    // the halo's own geometry.
    clip->durations.assign(4, 250);
    for (const double radius : {2.4, 2.6, 2.8, 2.6})
        clip->frames.push_back(make<engine::SphereGeometry>(engine::SphereShape{.radius = radius}));
    pulse->animations.push_back(clip);
    const auto animator = make<engine::VertexAnimator>(pulse);
    halo->setAnimator(animator);
    animator->play("pulse");
    const auto axes = make<engine::LineSet>();
    axes->setName("OrbitAxes");
    axes->addLine({{-9, 0, 0}, {9, 0, 0}, 0x8CA0B6, 0x2F7AC6, 1});
    axes->addLine({{0, -9, 0}, {0, 9, 0}, 0x8CA0B6, 0x2F7AC6, 1});
    const auto light = make<engine::PointLight>();
    light->setName("Lamp");
    light->setPosition({10, 10, -10});
    const auto camera = make<engine::Camera>();
    camera->setName("Tour");
    camera->setPosition({0, 4, -30});
    // The list's type is spelled out because its items are Refs to different node types. All nodes
    // must be in the scene before record() runs.
    for (const Ref<engine::Node>& node :
         std::vector<Ref<engine::Node>>{nucleus, inner, middle, outer, electron, bond, halo, axes, light, camera})
        scene.addChild(node);

    model.record(60, [&](int frame) {
        // Maps the frame to a count of steps without a jump at either end of the still stretch:
        // frame 19 gives 19, frames 20 to 35 give 20, frame 36 gives 21 and the last frame, 59,
        // gives 44. All motion below derives from this count, so everything halts and resumes
        // together.
        const int moving = frame < 20 ? frame : frame < 36 ? 20 : frame - 15; // frames 20 to 35 stand still
        const double turn = moving * 6;
        inner->setRotationX(turn);
        middle->setRotationY(turn);
        // A circle of radius 4 in the plane y = 0, at 6 degrees a step. After 15 steps the turn is
        // 90 degrees and the electron stands at (4, 0, 0).
        electron->setPosition({4 * std::sin(toRadians(turn)), 0, -4 * std::cos(toRadians(turn))});
        // Hidden in frames 40 to 50, both included, while its position goes on changing; it
        // reappears further along the orbit.
        electron->setVisible(frame < 40 || frame > 50);
        camera->setPosition({moving * 0.2, 4, -30 + moving * 0.1});
        // The time is absolute, not a step: 20 steps give 1000 ms, one full length of the clip.
        // During the still stretch the same time is passed again, so the halo holds its shape too.
        animator->update(moving * 50);
    });

    // Element ids repeat the mesh names, except BondMirror, which is declared inside Bond and has
    // no mesh of its own. Groups refer to elements by id, each wkey needs a word in the locale
    // below, and the icon ids are names from iconAtlas(). The layers run from the outermost shell
    // to the core. The axes, the lamp and the camera have no element.
    const QString structure = R"(<lesson><models><model>
      <elements>
        <element id="Nucleus" wkey="nucleus" icon_id="icon_nucleus" focus='{"pan":30,"tilt":10,"distance":12}'>
          <data key="charge" value="+6"/></element>
        <element id="ShellInner" wkey="shell_inner" icon_id="icon_shell"/>
        <element id="ShellMiddle" wkey="shell_middle" icon_id="icon_shell"/>
        <element id="ShellOuter" wkey="shell_outer" icon_id="icon_shell"/>
        <element id="Electron" wkey="electron" icon_id="icon_electron" link="ShellInner"/>
        <element id="Bond" wkey="bond" icon_id="icon_bond"><mirror id="BondMirror" wkey="bond"/></element>
        <element id="Halo" wkey="halo" selectable="false" useXRay="false" alpha="0.3"/>
      </elements>
      <groups>
        <group id="systems" wkey="atom" focus='{"pan":20,"tilt":15,"distance":30}'>
          <item element_id="Nucleus"/>
          <group id="shells" wkey="shells"><item element_id="ShellInner"/><item element_id="ShellMiddle"/>
            <item element_id="ShellOuter"/><item element_id="Electron"/></group>
          <item element_id="Bond"/><item element_id="BondMirror"/><item element_id="Halo"/>
        </group>
        <group id="layers" groupalpha="true">
          <group id="outer" wkey="layer_outer" icon_id="icon_shell"><item element_id="ShellOuter"/></group>
          <group id="middle" wkey="layer_middle" icon_id="icon_shell"><item element_id="ShellMiddle"/></group>
          <group id="inner" wkey="layer_inner" icon_id="icon_shell"><item element_id="ShellInner"/></group>
          <group id="core" wkey="layer_core" icon_id="icon_nucleus"><item element_id="Nucleus"/></group>
        </group>
        <group id="filter_groups">
          <group id="rings" wkey="shells"><item element_id="ShellInner"/><item element_id="ShellMiddle"/>
            <item element_id="ShellOuter"/></group>
          <group id="particles" wkey="particles"><item element_id="Nucleus"/><item element_id="Electron"/></group>
        </group>
      </groups>
    </model></models></lesson>)";
    const QString locale = words({
        {"nucleus", {"Nucleus", "Núcleo", "Kern", "Núcleo"}},
        {"shell_inner", {"Inner shell", "Camada interna", "Innere Schale", "Capa interna"}},
        {"shell_middle", {"Middle shell", "Camada do meio", "Mittlere Schale", "Capa media"}},
        {"shell_outer", {"Outer shell", "Camada externa", "Äußere Schale", "Capa externa"}},
        {"electron", {"Electron", "Elétron", "Elektron", "Electrón"}},
        {"bond", {"Bond", "Ligação", "Bindung", "Enlace"}},
        {"halo", {"Electron cloud", "Nuvem eletrônica", "Elektronenwolke", "Nube electrónica"}},
        {"atom", {"Atom", "Átomo", "Atom", "Átomo"}},
        {"shells", {"Shells", "Camadas", "Schalen", "Capas"}},
        {"particles", {"Particles", "Partículas", "Teilchen", "Partículas"}},
        {"layer_outer", {"Outer layer", "Camada exterior", "Äußere Lage", "Capa exterior"}},
        {"layer_middle", {"Middle layer", "Camada intermediária", "Mittlere Lage", "Capa intermedia"}},
        {"layer_inner", {"Inner layer", "Camada interior", "Innere Lage", "Capa interior"}},
        {"layer_core", {"Core", "Núcleo central", "Kern", "Núcleo central"}},
    });

    // Keyed by the ids of the label records, so these strings must match the ones passed to
    // label() below. In the map that follows, the key of each list is the base of its records.
    auto visibility = make<ValueDictionary>();
    visibility->entries = {{"label_nucleus", true}, {"label_electron", false}};
    const Value labels =
        Value::map({{"nucleus", labelList({label("label_nucleus", "nucleus", "Nucleus", "GEOSTATIC", 2)})},
                    {"electron", labelList({label("label_electron", "electron", "Electron", "HOVER", 0.6)})},
                    {"labelsVisibility", visibility},
                    {"showingLabels", true},
                    {"isEditMode", false}});
    // Has to come before payload(), which encodes the animation.
    model.animation().setSubtitles({make<Subtitle>("An atom: a nucleus and its shells.", 0, 29),
                                    make<Subtitle>("The electron leaves its shell for a moment.", 36, 59)});
    const auto payload = model.payload(structure, locale, labels);
    // Image and XML must be stored as a pair from one call, because the cell positions depend on
    // the size: "electron" starts at x = 192 in the large sheet and at 96 in the small one.
    const auto [high, highXml] = iconAtlas(96);
    const auto [low, lowXml] = iconAtlas(48);
    payload->addExtraData(LPLData::EXTRAS_ATLASIMG_HD_KEY, high);
    payload->addExtraData(LPLData::EXTRAS_ATLASXML_HD_KEY, XmlText{highXml});
    payload->addExtraData(LPLData::EXTRAS_ATLASIMG_SD_KEY, low);
    payload->addExtraData(LPLData::EXTRAS_ATLASXML_SD_KEY, XmlText{lowXml});
    return payload->getConsolidatedData();
}

/// A water molecule in one frame: three layers without icons, and the low-resolution atlas alone.
QByteArray molecule() {
    Model model;
    const auto oxygen =
        mesh(make<engine::SphereGeometry>(engine::SphereShape{.radius = 2}), color(0xB72323), "Oxygen", {});
    // The centres lie about 2.9 from the oxygen's, less than the radii's sum of 3.2, so the
    // spheres sink into each other and look joined without a bond mesh.
    const auto left = mesh(make<engine::SphereGeometry>(engine::SphereShape{.radius = 1.2}), color(0xF2F5F8),
                           "HydrogenLeft", {-2.4, -1.6, 0});
    const auto right = mesh(make<engine::SphereGeometry>(engine::SphereShape{.radius = 1.2}), color(0xF2F5F8),
                            "HydrogenRight", {2.4, -1.6, 0});
    for (const auto& node : {oxygen, left, right})
        model.scene().addChild(node);
    // A single frame is the scene as built; the empty pose is only there to satisfy the signature
    // and is never called.
    model.record(1, [](int) {});
    // Unlike the atom's, this "layers" group holds its items directly, with no inner groups and no
    // icons. Both hydrogens use one wkey and so share one word.
    const QString structure = R"(<molecule><models><model>
      <elements><element id="Oxygen" wkey="oxygen"/><element id="HydrogenLeft" wkey="hydrogen"/>
        <element id="HydrogenRight" wkey="hydrogen"/></elements>
      <groups>
        <group id="systems" wkey="molecule"><item element_id="Oxygen"/><item element_id="HydrogenLeft"/>
          <item element_id="HydrogenRight"/></group>
        <group id="layers"><item element_id="HydrogenLeft"/><item element_id="HydrogenRight"/><item element_id="Oxygen"/></group>
      </groups></model></models></molecule>)";
    const QString locale =
        words({{"oxygen", {"Oxygen", "Oxigênio", "Sauerstoff", "Oxígeno"}},
               {"hydrogen", {"Hydrogen", "Hidrogênio", "Wasserstoff", "Hidrógeno"}},
               {"nucleus", {"Nucleus", "Núcleo", "Kern", "Núcleo"}},
               {"molecule", {"Water molecule", "Molécula de água", "Wassermolekül", "Molécula de agua"}}});
    const auto payload = model.payload(structure, locale, {});
    const auto [low, lowXml] = iconAtlas(48);
    payload->addExtraData(LPLData::EXTRAS_ATLASIMG_SD_KEY, low);
    payload->addExtraData(LPLData::EXTRAS_ATLASXML_SD_KEY, XmlText{lowXml});
    return payload->getConsolidatedData();
}

/// A cubic crystal cell of eight atoms and its edges, without a structure, stored under the oldest encoder id.
QByteArray crystal() {
    Model model;
    const auto edges = make<engine::LineSet>();
    edges->setName("Edges");
    int index = 0;
    for (const double x : {-3.0, 3.0})
        for (const double y : {-3.0, 3.0})
            for (const double z : {-3.0, 3.0}) {
                // z changes fastest in the loops, so the colour follows it: atoms at z = -3 have
                // even numbers and take 0x8CA0B6, those at z = 3 take 0x2F7AC6. All eight carry
                // the same name, so a name does not identify a node here.
                model.scene().addChild(mesh(make<engine::SphereGeometry>(engine::SphereShape{.radius = 0.9}),
                                            color(index++ % 2 ? 0x2F7AC6 : 0x8CA0B6), "Atom", {x, y, z}));
                for (const Vector3& step : {Vector3(-6, 0, 0), Vector3(0, -6, 0), Vector3(0, 0, -6)}) {
                    const Vector3 from(x, y, z), to = from + step * (from / 3.0);
                    if (to.x >= -3 && to.y >= -3 && to.z >= -3 && to != from)
                        edges->addLine({from, to, 0x303B50, 0x303B50, 1});
                }
            }
    model.scene().addChild(edges);
    // Only the edges turn, 3 degrees a frame and 87 at frame 29; the atoms stand still.
    model.record(30, [&](int frame) { edges->setRotationY(frame * 3); });
    const auto payload = model.payload({}, {}, {});
    // Changes the id on the finished payload, after the encoding and before the bytes are made.
    // recordingFile() reads the id back from those bytes, so the file around them reports the same
    // one.
    payload->encoder_id = AnimationEncoderV001::VERSION_LEGACY;
    return payload->getConsolidatedData();
}

/// The module's catalogue. With `damaged`, the one that the tests read: the same and a group of models that cannot be
/// shown, which no teacher is ever offered.
QString appData(bool damaged) {
    // Both damaged fragments have their own placeholders filled here, before they go into the
    // template below. Without `damaged` they are empty strings and leave nothing behind.
    const QString damagedVersions = damaged
                                        ? QString("<model><id>%1</id></model><model><id>%2</id></model>"
                                                  "<model><id>%3</id></model>")
                                              .arg(SampleModels::UNKNOWN, SampleModels::TRUNCATED, SampleModels::EMPTY)
                                        : QString();
    const QString damagedNodes = damaged
                                     ? QString(R"(<node id="damaged" wkey="damaged" level="cl" thumb_id="icon_shell">
        <node id="%1" wkey="unknown"/><node id="%2" wkey="truncated"/><node id="%3" wkey="empty"/>
      </node>)")
                                           .arg(SampleModels::UNKNOWN, SampleModels::TRUNCATED, SampleModels::EMPTY)
                                     : QString();
    // Has to cover every wkey of the taxonomy below; the keys of the damaged nodes are added only
    // together with those nodes.
    QList<std::pair<QString, QStringList>> entries{
        {"matter", {"Matter", "Matéria", "Materie", "Materia"}},
        {"atoms", {"Atoms", "Átomos", "Atome", "Átomos"}},
        {"compounds", {"Compounds", "Compostos", "Verbindungen", "Compuestos"}},
        {"atom", {"Atom", "Átomo", "Atom", "Átomo"}},
        {"molecule", {"Water molecule", "Molécula de água", "Wassermolekül", "Molécula de agua"}},
        {"crystal", {"Crystal cell", "Célula cristalina", "Kristallzelle", "Celda cristalina"}}};
    if (damaged)
        entries +=
            {{"damaged", {"Damaged", "Danificadas", "Beschädigt", "Dañadas"}},
             {"unknown", {"Unknown format", "Formato desconhecido", "Unbekanntes Format", "Formato desconocido"}},
             {"truncated", {"Cut short", "Interrompida", "Abgeschnitten", "Interrumpida"}},
             {"empty", {"Empty", "Vazia", "Leer", "Vacía"}}};
    // All six values go in with one arg() call, which replaces the markers in a single pass, so a
    // percent sign inside an inserted text is not taken for a marker. The versions differ on
    // purpose in what they list: the atom is in 1.0.0 and 2.0.0, the molecule in 2.0.0 and 2.2.0,
    // the crystal in 2.0.0 alone, as are the damaged models.
    return QString(R"(<praxel>
  <versions>
    <module><version>1.0.0</version><models><model><id>%1</id></model></models></module>
    <module><version>2.0.0</version><models>
      <model><id>%1</id></model><model><id>%2</id></model><model><id>%3</id></model>%4
    </models></module>
    <module><version>2.2.0</version><models><model><id>%2</id></model></models></module>
  </versions>
  %5
  <taxonomy>
    <node id="matter" wkey="matter" level="do">
      <node id="atoms" wkey="atoms" level="ki" thumb_id="icon_electron">
        <node id="%1" wkey="atom" thumb_id="icon_nucleus"/>
      </node>
      <node id="compounds" wkey="compounds" level="ph" thumb_id="icon_bond">
        <node id="%2" wkey="molecule" thumb_id="icon_bond"/><node id="%3" wkey="crystal" thumb_id="icon_shell"/>
      </node>
      %6
    </node>
  </taxonomy>
</praxel>
)")
        .arg(SampleModels::ATOM, SampleModels::MOLECULE, SampleModels::CRYSTAL, damagedVersions, words(entries),
             damagedNodes);
}

/// A lesson model's file: a recording file whose state is the payload.
QByteArray recordingFile(const QByteArray& payload) {
    auto state = make<SerializedObject>();
    // Read back from the payload instead of passed in, so the version outside cannot differ from
    // the encoder id inside. This holds for the crystal's legacy id and for the unknown one of the
    // damaged models as well.
    state->version = LPLData(payload).encoder_id;
    state->moduleName = "praxel";
    state->data = payload;
    const auto file = make<AnimationFile>(state);
    file->setName("praxel");
    return AnimationSerializer::serialize(*file);
}

} // namespace

namespace {

/// Writes "app-data.xml" and "models/<id>.lpl" into `folder`, and all of it in "resources" as the service offers it:
/// "resources/<id>/<resolution>/<major>.<minor>".
void writeModule(const QString& folder, const QString& catalogue,
                 const std::vector<std::pair<QString, QByteArray>>& models) {
    // Comes first because the files are written into it; once it exists, `folder` itself does too,
    // which the catalogue needs.
    runtime::makeDirectory(folder + "/models");
    for (const auto& [id, bytes] : models)
        runtime::writeFile(folder + "/models/" + id + ".lpl", bytes);
    runtime::writeFile(folder + "/app-data.xml", catalogue.toUtf8());
    // The version is the file's name, without an extension: the molecule ends up in
    // "resources/praxel.molecule/none/2.0".
    const auto offer = [&](const QString& id, const QString& resolution, const QString& version,
                           const QByteArray& bytes) {
        const QString place = folder + "/resources/" + id + '/' + resolution;
        runtime::makeDirectory(place);
        runtime::writeFile(place + '/' + version, bytes);
    };
    offer(SampleModels::APP_DATA, "none", "1.0", catalogue.toUtf8());
    for (const auto& [id, bytes] : models)
        offer(id, "none", id == SampleModels::MOLECULE ? "2.0" : "1.0", bytes);
}

} // namespace

bool makeSampleLessons(const QString& folder, QTextStream& err) {
    try {
        // The arguments are complete before writeModule() starts, so a model that fails to encode
        // throws before anything is written. A failure while writing can leave some of the files
        // behind.
        writeModule(folder, appData(false),
                    {{SampleModels::ATOM, recordingFile(atom())},
                     {SampleModels::MOLECULE, recordingFile(molecule())},
                     {SampleModels::CRYSTAL, recordingFile(crystal())}});
        // These sheets are separate from the atlases inside the atom and the molecule and four
        // times their size: cells of 192 and 384 against 48 and 96.
        for (const auto& [resolution, size] : {std::pair<QString, int>{"sd", 192}, {"hd", 384}}) {
            const auto [png, xml] = iconAtlas(size);
            for (const auto& [id, bytes] :
                 {std::pair{SampleModels::ATLAS_XML, xml.toUtf8()}, std::pair{SampleModels::ATLAS_PNG, png}}) {
                const QString place = folder + "/resources/" + id + '/' + resolution;
                runtime::makeDirectory(place);
                runtime::writeFile(place + "/1.0", bytes);
            }
        }
        const QString about = folder + "/resources/" + SampleModels::ABOUT + "/none";
        runtime::makeDirectory(about);
        runtime::writeFile(
            about + "/1.0",
            "Praxel: lessons on matter, from one atom to a crystal cell. Made for the Lumetras samples.\n");
        return true;
    } catch (const Error& error) {
        err << "lesson-tool make-sample: " << error.message() << "\n";
        return false;
    }
}

bool makeDamagedLessons(const QString& folder, QTextStream& err) {
    try {
        // One crystal serves both the unknown and the truncated model, so each differs from a
        // readable file only in its damage.
        const QByteArray crystalBytes = crystal();
        LPLData unknown(crystalBytes);
        // Set on a parsed copy; the crystal's own bytes, which the truncated model needs, keep
        // their id.
        unknown.encoder_id = "XYZ_9.9";
        const QByteArray crystalFile = recordingFile(crystalBytes);
        // Has a module name but neither a payload nor a version, so the file around it is well
        // formed and only its content is missing.
        auto emptyState = make<SerializedObject>();
        emptyState->moduleName = "praxel";
        // The catalogue also lists the atom, the molecule and the crystal, whose files only
        // makeSampleLessons() writes. The truncated model is cut from the finished recording file,
        // not from the payload, so its outer format breaks off as well.
        writeModule(folder, appData(true),
                    {{SampleModels::UNKNOWN, recordingFile(unknown.getConsolidatedData())},
                     {SampleModels::TRUNCATED, crystalFile.left(crystalFile.size() / 2)},
                     {SampleModels::EMPTY, AnimationSerializer::serialize(*make<AnimationFile>(emptyState))}});
        return true;
    } catch (const Error& error) {
        err << "lesson-tool make-damaged: " << error.message() << "\n";
        return false;
    }
}

} // namespace lm::tools
