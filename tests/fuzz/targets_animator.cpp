#include "animator/codec/encoders.h"
#include "animator/lang/locale.h"
#include "animator/project/lpl_project.h"
#include "animator/shared_values.h"
#include "fuzz/targets.h"
#include "platform/codec/compression.h"
#include "platform/engine/mesh.h"

namespace lm::test {
namespace {

using namespace animator;

void readPayload(const QByteArray& input) {
    try {
        LPLData payload(input);
        Locale::loadLocaleData(payload.getExtraData(LPLData::EXTRAS_LOCALE_KEY).toString().toUtf8(), "SCENEANIMATION");
        const auto encoder = Encoders::getEncoder(payload.encoder_id);
        if (!encoder || !encoder->decode(payload.aniData) || !encoder->data())
            return;
        // A scene that carries every stored uid, so that each stored timeline is read and played.
        std::vector<Ref<engine::Node>> scene;
        for (const auto& [uid, animable] : encoder->data()->animableList()) {
            auto mesh = make<engine::Mesh>();
            mesh->extra.set("uid", uid);
            scene.push_back(mesh);
        }
        encoder->parseObjects(scene);
        for (const int frame : {0, 1, 1000})
            encoder->restoreFrameState(frame);
        encoder->encode();
    } catch (const Error&) {
    }
}

QByteArrayList payloadSeeds() {
    AnimationEncoderV001 encoder;
    std::vector<Ref<engine::Node>> scene;
    for (const char* name : {"Nucleus", "Shell", "Shell"}) {
        auto mesh = make<engine::Mesh>();
        mesh->setName(name);
        scene.push_back(mesh);
    }
    encoder.parseObjects(scene);
    for (int frame = 1; frame < 5; ++frame) {
        scene[1]->setRotationY(frame * 10);
        encoder.saveFrameState(frame);
    }
    encoder.data()->subtitles = std::vector{make<Subtitle>("Shells", 0, 30)};
    encoder.data()->slides = std::vector{make<SlideData>()};
    LPLData payload;
    payload.encoder_id = encoder.version();
    payload.aniData = encoder.encode();
    payload.addExtraData(
        LPLData::EXTRAS_LOCALE_KEY,
        XmlText{R"(<d><locales><locale lang="en"><word key="a">Atom//Atoms</word></locale></locales></d>)"});
    payload.setLabelsData(Value::map({{"showingLabels", true}}));
    return {payload.getConsolidatedData(), LPLData().getConsolidatedData()};
}

/// Long texts in few bytes: an animation part whose one object holds a text of 255 MiB, and XML of 16 MiB of empty
/// elements as a lesson's structure, whose tree would take some 17 times its text.
QByteArrayList largestPayloads() {
    const QByteArray xml = "<s>" + QByteArray("<b/>").repeated(4 << 20) + "</s>";
    return {animator::test::payloadOf(
                codec::compress(animator::test::objectOfTexts({255 << 20}), codec::Compression::Lzma), {}),
            animator::test::payloadOf({}, codec::encodeAmf3(Value::map({{LPLData::EXTRAS_STRUCT_KEY, QString(xml)}})))};
}

/// The state in memory, and left in a file of its own, where it is read as it is inflated.
void readProjectState(const QByteArray& input) {
    const auto compressed = [](const QByteArray& bytes) {
        return codec::compress(codec::compress(bytes, codec::Compression::Deflate), codec::Compression::Zlib);
    };
    for (const bool inFile : {false, true}) {
        SerializedObject state;
        if (inFile)
            state.leaveInFile(
                {compressed(input), {{codec::Compression::Zlib}, {codec::Compression::Deflate}}, 0, input.size()});
        else
            state.data = input;
        try {
            const auto project = LPLProjectSerializer().deserialize(state);
            LPLProjectSerializer().serialize(project);
        } catch (const Error&) {
        }
    }
}

QByteArrayList projectStateSeeds() {
    auto project = make<LPLProject>();
    project->currentModelId = "praxel.a";
    project->subtitles = std::vector{make<Subtitle>("Shells", 0, 30)};
    auto slide = make<SlideData>();
    slide->setBitmapRaw(2, 1, QByteArray(8, '\x7f'));
    project->slides = std::vector{slide};
    project->versionData = std::vector{make<VersionData>("praxel", 2, 1)};
    const LPLProjectSerializer serializer;
    return {serializer.serialize(project)->data, serializer.serializers()[1]->serialize(project)};
}

/// A lesson state of 200 slides, each an inline copy of one body whose extra data is a text of 256 KiB.
QByteArrayList largestProjectStates() {
    const QByteArray body = animator::test::slideBody(QString(256 << 10, 't'));
    QByteArray state = QByteArray::fromHex("0a1315") + "LPLProject" + QByteArray::fromHex("0d") + "slides" +
                       QByteArray::fromHex("108311001d") + "AnimationState";
    for (int index = 0; index < 200; ++index) {
        state += index == 0 ? QByteArray::fromHex("0a0704") : QByteArray::fromHex("0a05");
        state += QByteArray::fromHex("0003") + "2.0" + codec::encodeAmf3(body);
    }
    codec::Amf3Writer wrapped;
    wrapped.writeText("2.0");
    wrapped.writeValue(state);
    return {wrapped.bytes()};
}

const FuzzTargets AnimatorTargets{"animator",
                                  {{"lesson_payload", readPayload, payloadSeeds, largestPayloads},
                                   {"project_state", readProjectState, projectStateSeeds, largestProjectStates}}};

} // namespace
} // namespace lm::test
