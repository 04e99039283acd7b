/*
 * Loads a decoded label dump into a scene made to fit it, then works the labels as an editor
 * would. The member names of the dump serve as uids: each gets a cube in the scene and an
 * animable, and the controller receives these together with the dump. Edit mode is switched on
 * before the labels are changed, the changed labels are dumped and encoded, and the controller is
 * destroyed last.
 */
#include "animator/codec/animable_object.h"
#include "animator/labels/label_controller.h"
#include "animator/records/class_aliases.h"
#include "animator/records/label_data.h"
#include "animator/records/object_vectors.h"
#include "fuzz/targets.h"
#include "platform/codec/amf3.h"
#include "platform/core/errors.h"
#include "platform/engine/mesh.h"
#include "platform/engine/primitives.h"

namespace lm::test {
namespace {

using namespace animator;

/// A label dump from a lesson or a project: loaded onto a scene that has every uid it names, toggled, dumped again and
/// written. The fuzzer has no screen, so there is no view to aim the labels in.
void readLabelDump(const QByteArray& input) {
    registerAnimatorClassAliases();
    Value dump;
    try {
        codec::Amf3Reader reader(input);
        reader.refusesUnknownAliases = true;
        dump = reader.readValue();
    } catch (const Error&) {
        // Input that cannot be decoded ends here. An Error thrown later, while labels are loaded
        // or changed, is not caught.
        return;
    }
    const auto scene = make<engine::Scene>();
    std::vector<std::pair<QString, Ref<AnimableObject>>> animables;
    // Members that are settings and not uids, such as showingLabels, get a cube too, so the first
    // seed makes five. The same name goes to the mesh and to the animable, which keeps the two in
    // step.
    for (const auto& [uid, value] : dump.members()) {
        auto mesh = make<engine::Mesh>(make<engine::CubeGeometry>());
        mesh->setName(uid);
        scene->addChild(mesh);
        animables.emplace_back(uid, makeAnimable(uid, mesh));
    }
    const auto labels = make<LabelController>(nullptr);
    labels->loadLabels(dump, animables);
    labels->enableEditMode();
    for (const auto& label : labels->labels()) {
        label->setOpened(!label->isOpened());
        // A size of 1.5 becomes 1.875. The factor applies to whatever size the dump brought,
        // extreme ones included.
        label->setTextSize(label->textSize() * 1.25);
        labels->setSelectedLabel(label);
    }
    // Dumped after the changes, so the encoder sees the toggled and enlarged labels and not the
    // input again.
    codec::encodeAmf3(labels->dumpLabelsData());
    labels->destroy();
}

QByteArrayList labelDumpSeeds() {
    registerAnimatorClassAliases();
    auto record = make<LabelData>();
    record->id = "label_nucleus";
    record->base_uid = "nucleus";
    record->text = "Nucleus\nKern";
    record->size = 1.5;
    record->origin = {0, 2, 0};
    record->surfaceNormal = engine::Vector3(0, 1, 0);
    record->position = {2.5, 2, 0};
    record->color = 0x303B50;
    record->type = "GEOSTATIC";
    record->defaultOpened = true;
    auto hover = make<LabelData>();
    hover->id = "label_electron";
    hover->text = "Electron";
    hover->size = 1;
    hover->type = "HOVER";
    auto visibility = make<ValueDictionary>();
    // Visibility is keyed by the id of a label, whereas the lists of labels in the dump are keyed
    // by uid.
    visibility->entries = {{"label_nucleus", true}, {"label_electron", false}};
    const Value dump = Value::map({{"nucleus", objectVector(std::optional(std::vector{record}))},
                                   {"electron", objectVector(std::optional(std::vector{hover}))},
                                   {"labelsVisibility", visibility},
                                   {"showingLabels", true},
                                   {"isEditMode", false}});
    // The second seed has a setting but no labels, so the loop over the labels has nothing to do.
    return {codec::encodeAmf3(dump), codec::encodeAmf3(Value::map({{"showingLabels", false}}))};
}

const FuzzTargets LabelTargets{"labels", {{"label_dump", readLabelDump, labelDumpSeeds}}};

} // namespace
} // namespace lm::test
