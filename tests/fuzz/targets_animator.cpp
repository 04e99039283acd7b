#include "animator/codec/encoders.h"
#include "animator/lang/locale.h"
#include "animator/project/lpl_project.h"
#include "fuzz/targets.h"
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

void readProjectState(const QByteArray& input) {
    SerializedObject state;
    state.data = input;
    try {
        const auto project = LPLProjectSerializer().deserialize(state);
        LPLProjectSerializer().serialize(project);
    } catch (const Error&) {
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

const FuzzTargets AnimatorTargets{
    "animator",
    {{"lesson_payload", readPayload, payloadSeeds}, {"project_state", readProjectState, projectStateSeeds}}};

} // namespace
} // namespace lm::test
