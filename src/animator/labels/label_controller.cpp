/*
 * Builds 3D labels from a dump or from drags, turns touches on the view into selecting, opening
 * and moving them, and writes them back to a dump. The list `_labels` gives the order, and `_byId`
 * and `_byBase` index the same labels, so the three change together in createLabel, removeLabel
 * and clear. showLabels makes the gestures and starts following the camera, and hideLabels undoes
 * both. The editor is made on demand, so its uses here test for it, and its edits reach `_changed`
 * through foldEditorChanges.
 */
#include "animator/labels/label_controller.h"

#include "animator/codec/animable_object.h"
#include "animator/labels/label_editor_ui.h"
#include "animator/lang/locale.h"
#include "animator/records/label_data.h"
#include "animator/records/object_vectors.h"
#include "animator/structure/element_assets.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/designpatterns/unique_id.h"
#include "foundation/util/log.h"
#include "foundation/util/system.h"
#include "platform/display/container.h"
#include "platform/engine/camera.h"
#include "platform/engine/material.h"
#include "platform/engine/material_color.h"
#include "platform/engine/mesh.h"
#include "platform/engine/text_sprite.h"
#include "platform/engine/view.h"
#include "platform/engine/xray_material.h"
#include "platform/gestures/recognizers.h"
#include "viewmanager/gestures/stage_gestures.h"

#include <unordered_set>

namespace lm::animator {
namespace {

constexpr Rgb FALLBACK_COLOR = 0xEEEEEE;
const QString LOCALE_CONTEXT = "SCENEANIMATION";

// The notifications that construct listens to. destroy walks this list to stop listening, so a
// listener added there needs its notification here as well.
const std::array BUS = {&NotificationCenter::ON_SLIDE_SHOW_START, &NotificationCenter::ON_SLIDE_SHOW_END,
                        &NotificationCenter::ON_OPENING_DRAWING_TOOLS, &NotificationCenter::ON_CLOSING_DRAWING_TOOLS};

double dragSlop() {
    if (MobileUtil::isStandardResolution())
        return 8;
    if (MobileUtil::isLowResolution())
        return 6;
    if (MobileUtil::isHighResolution())
        return 16;
    return 20;
}

// Finds the label through the direct parent alone: a node nested deeper inside a label gives null,
// as does a null node or one without a parent.
Label3DBase* labelOf(const engine::Node* node) {
    return node ? dynamic_cast<Label3DBase*>(node->parent()) : nullptr;
}

// The filter of the drag picker. A text counts when it belongs to a label. A mesh counts when it
// has a real name, is no marker and is opaque enough: alpha 0.5 is taken and 0.49 is not, while a
// mesh without a material is taken.
bool isTakenByDrag(const engine::Entity& entity) {
    if (dynamic_cast<const engine::TextSprite3D*>(&entity))
        return labelOf(&entity) != nullptr;
    const auto* mesh = dynamic_cast<const engine::Mesh*>(&entity);
    if (!mesh || mesh->name().isEmpty() || mesh->name() == "null" || dynamic_cast<const OriginMarker*>(&entity))
        return false;
    const auto& material = mesh->material();
    // The test for a material comes first so that a mesh without one is not turned away should the
    // shared unselected material be null too.
    if (material && material == ElementAssets::unselectedMaterial())
        return false;
    return !material || material->alpha() >= LabelController::PICKING_MIN_ALPHA;
}

/// The labels' tap. It is recognised before the scene's own taps, which wait to tell a single tap from a double, so
/// it keeps them from the touch only where it lands on a label's text or marker: elsewhere the element under the
/// finger is tapped as though no labels were shown.
class LabelTapGesture final : public gestures::TapGesture {
public:
    LabelTapGesture(const Ref<Object>& target, std::function<bool(QPointF)> hitsLabel)
        : TapGesture(target), _hitsLabel(std::move(hitsLabel)) {}

    // The hit test costs a pick in the scene, so it runs after the base class has agreed. The
    // location is in stage coordinates, which the callback given in createGestures converts to the
    // view's.
    bool canPrevent(const Gesture& other) const override {
        return TapGesture::canPrevent(other) && _hitsLabel(location());
    }

private:
    std::function<bool(QPointF)> _hitsLabel;
};

} // namespace

// The tap picker takes markers and any text sprite, even one that is on no label; onTap sorts
// those out. The drag picker is stricter and also takes scene meshes, on which new labels are
// made.
LabelController::LabelController(Ref<engine::View> view)
    : _view(view), _tapPicker(engine::RayPicker::Precision::Triangles,
                              [](const engine::Entity& entity) {
                                  return dynamic_cast<const OriginMarker*>(&entity) ||
                                         dynamic_cast<const engine::TextSprite3D*>(&entity);
                              }),
      _dragPicker(engine::RayPicker::Precision::Triangles, &isTakenByDrag) {}

void LabelController::construct() {
    EventDispatcher::construct();
    NotificationCenter::addEventListener(NotificationCenter::ON_SLIDE_SHOW_START, this, [this] {
        // Set before the editor is hidden, because hiding an open panel comes back through
        // onEditorClosed into setSelectedLabel, which then already leaves the editor alone.
        _editBlocked = true;
        if (_editor)
            _editor->hide();
    });
    NotificationCenter::addEventListener(NotificationCenter::ON_SLIDE_SHOW_END, this, [this] { _editBlocked = false; });
    NotificationCenter::addEventListener(NotificationCenter::ON_OPENING_DRAWING_TOOLS, this, [this] {
        if (_editor)
            _editor->hide();
    });
    NotificationCenter::addEventListener(NotificationCenter::ON_CLOSING_DRAWING_TOOLS, this, [] {});
}

std::vector<Ref<Label3DBase>> LabelController::getObjectLabels(const Ref<engine::Node>& object) const {
    std::vector<Ref<Label3DBase>> found;
    for (const auto& label : _labels) {
        if (label->base() == object)
            found.push_back(label);
    }
    return found;
}

// Both flags have to go: with the editor's left standing, the next foldEditorChanges would set
// `_changed` again.
void LabelController::resetChangeState() {
    _changed = false;
    if (_editor)
        _editor->resetChangeState();
}

void LabelController::attachEditorUI(const Ref<display::Container>& container) {
    if (container)
        container->addChild(editorUI());
}

// The listeners are added together with the panel, so repeated calls do not double them. destroy
// takes them off again.
const Ref<LabelEditorUI>& LabelController::editorUI() {
    if (!_editor) {
        _editor = make<LabelEditorUI>();
        _editor->on(LabelEditorUI::LABEL_REMOVE, this, &LabelController::onEditorRemove);
        _editor->on(LabelEditorUI::PANEL_CLOSE, this, &LabelController::onEditorClosed);
    }
    return _editor;
}

// Gives null for a null object and a label otherwise. Callers set what differs from the defaults
// afterwards, as loadLabels does with the colour and the text's position.
Ref<Label3DBase> LabelController::createLabel(const QString& id, const Ref<engine::Node>& object, const QString& text,
                                              double size, const engine::Vector3& position,
                                              const std::optional<engine::Vector3>& normal, const QString& type_id) {
    if (!object)
        return nullptr;
    std::int64_t color = -1;
    if (Object3DHelper::hasExtra(object.get(), "basecolor"))
        color = static_cast<std::int64_t>(Object3DHelper::getExtra(object.get(), "basecolor").toNumber());
    // Zero, a negative number or more than 32 bits counts as no colour. An extra of 0x336699 is
    // used as it is; an extra of 0 falls through to the material's colour, and a negative result
    // there to the fallback.
    if (color <= 0 || color > 0xFFFFFFFF) {
        const auto* entity = object ? object->asEntity() : nullptr;
        color = entity ? engine::materialColor(*entity) : -1;
    }
    const auto argb = static_cast<std::uint32_t>(color < 0 ? FALLBACK_COLOR : color);

    Ref<LeaderLabel3D> label;
    if (type_id == HOVER_LABEL)
        label = make<HoverLabel3D>(text, size, argb);
    else
        label = make<GeostaticLabel3D>(text, size, argb, ref(this));
    label->setId(id.isEmpty() ? UNIQUE_ID::create() : id);
    label->view = _view;
    label->covered = _covered;
    label->setPosition(position);
    label->setNormal(normal);
    label->setBase(object);
    object->addChild(label);

    _labels.push_back(label);
    // With a repeated id the later label takes the entry, while both stay in `_labels`.
    // removeLabel allows for this.
    _byId.insert(label->id(), label);
    _byBase[label->base_uid().toString()].push_back(label);
    return label;
}

std::vector<std::pair<QString, bool>> LabelController::retriveLabelsVisibility() const {
    std::vector<std::pair<QString, bool>> opened;
    for (const auto& label : _labels)
        opened.emplace_back(label->id(), label->isOpened());
    return opened;
}

// Gathers the states first, so the last value of a repeated key wins and ids without a label are
// ignored. `defaultOpened` is left as it was, which lets enableEditMode notice the difference.
void LabelController::restoreLabelsVisibility(const Value& hash) {
    QHash<QString, bool> opened;
    if (const auto dictionary = hash.asDictionary()) {
        for (const auto& [key, value] : dictionary->entries)
            opened.insert(key.toString(), value.toBool());
    } else {
        for (const auto& [key, value] : hash.members())
            opened.insert(key, value.toBool());
    }
    for (const auto& label : _labels)
        label->setOpened(opened.value(label->id(), false));
}

Value LabelController::dumpLabelsData() const {
    const Value dump = Value::map();
    // QHash has no fixed order, so the uids are also kept in the order in which they are first
    // met. Labels 1, 2 and 3 on the objects A, B and A give A with records 1 and 3, then B with
    // record 2.
    std::vector<QString> order;
    QHash<QString, std::vector<Ref<LabelData>>> records;
    for (const auto& label : _labels) {
        auto record = make<LabelData>();
        record->id = label->id();
        record->base_uid = label->base_uid().toString();
        record->text = label->text();
        // A label sized by its view may have been measured with an earlier camera, so its size is
        // worked out anew for the dump.
        record->size = label->isSizedByView() ? viewSizeOf(*label) : label->textSize();
        record->origin = label->position();
        record->position = label->textPosition();
        record->color = label->color();
        record->type = label->type();
        // The present state is written as the default, so a label left open is opened again by the
        // next load.
        record->defaultOpened = label->isOpened();
        record->ismovable = label->isMovable;
        record->bgcolor = 0;
        record->surfaceNormal = label->normal();
        if (!records.contains(record->base_uid))
            order.push_back(record->base_uid);
        records[record->base_uid].push_back(record);
    }
    for (const QString& uid : order)
        dump.set(uid, objectVector(std::optional(records.value(uid))));
    auto visibility = make<ValueDictionary>();
    for (const auto& [id, opened] : retriveLabelsVisibility())
        visibility->entries.emplace_back(id, opened);
    dump.set("labelsVisibility", visibility);
    dump.set("showingLabels", _showingLabels);
    dump.set("isEditMode", _editMode);
    return dump;
}

namespace {

// Counts the uses of a record beyond its first, by address. A record listed three times adds 2.
// The count may reach 10,000; the next reuse stops the walk with true. Items that are not objects
// are not counted.
bool usesRecordsAgainTooOften(const Value& labelsData) {
    std::unordered_set<const void*> met;
    std::size_t reused = 0;
    for (const auto& [uid, value] : labelsData.members())
        if (const auto list = value.asList())
            for (const auto& item : list->items)
                if (const auto record = item.asObject();
                    record && !met.insert(record.get()).second && ++reused > LabelController::MaxReusedLabels)
                    return true;
    return false;
}

} // namespace

void LabelController::loadLabels(const Value& labelsData,
                                 const std::vector<std::pair<QString, Ref<AnimableObject>>>& animables) {
    // Comes before the check of the dump, so a refused dump leaves no labels behind, just as an
    // empty one does.
    clear();
    if (usesRecordsAgainTooOften(labelsData)) {
        Log::warning("LabelController", "a label dump that uses its records again too often is left out");
        return;
    }
    for (const auto& [uid, value] : labelsData.members()) {
        const auto animable = std::ranges::find(animables, uid, &std::pair<QString, Ref<AnimableObject>>::first);
        const auto records = objectsFrom<LabelData>(value);
        // Passes over uids without an animable, target or records. The dump's own keys, such as
        // "showingLabels", also come through this loop and drop out here. Past this point the
        // target is not null, so createLabel gives a label.
        if (animable == animables.end() || !animable->second || !animable->second->getTarget() || !records ||
            records->empty())
            continue;
        for (const auto& record : *records) {
            // A record of an unknown type has nothing to be made as.
            if (record->type != GEOSTATIC_LABEL && record->type != HOVER_LABEL)
                continue;
            const auto& target = animable->second->getTarget();
            // A stored size is in scene units. A record without one gets what a label made there gets, with the
            // camera that the teacher will see, which is not yet in place.
            const bool isSized = std::isfinite(record->size) && record->size > 0;
            const double size =
                isSized ? record->size : sizeAt(engine::transformPoint(target->sceneTransform(), record->origin));
            const auto label = createLabel(record->id, target, record->text, size, record->origin,
                                           record->surfaceNormal, record->type);
            if (!isSized)
                label->setViewSize(size);
            label->setTextPosition(record->position);
            label->defaultOpened = record->defaultOpened;
            label->setOpened(record->defaultOpened);
            label->isMovable = record->ismovable;
            label->setColor(record->color);
            label->hide();
        }
    }
    // Waits until the labels exist, and overrides the open state that their records gave them.
    if (labelsData.contains("labelsVisibility"))
        restoreLabelsVisibility(labelsData["labelsVisibility"]);
    // The labels were made hidden, so showing them is a step of its own. A null dump changes
    // neither the gestures nor the flag.
    if (labelsData["showingLabels"].toBool())
        showLabels();
    else if (!labelsData.isNull())
        hideLabels();
    // Last, because clear and hideLabels can close the editor or end the edit mode, and both may
    // set `_changed` on the way. Loading is not an edit.
    resetChangeState();
}

void LabelController::enableEditMode() {
    showLabels();
    // toggleLabel does not record a change outside edit mode, yet a dump stores the open state. A
    // label loaded closed and opened by a tap before editing is therefore counted as a change
    // here.
    if (std::ranges::any_of(_labels, [](const auto& label) { return label->isOpened() != label->defaultOpened; }))
        _changed = true;
    _editMode = true;
    dispatch(EDITMODE_CHANGED);
}

void LabelController::disableEditMode() {
    // Deselecting comes first: it takes over the editor's changes and removes the selected label
    // if its text is empty.
    setSelectedLabel(nullptr);
    _dragged = nullptr;
    _dragOrigin.reset();
    // Must be cleared before hideLabels, which calls this method while the flag is set. Hiding
    // during an edit runs hideLabels, disableEditMode and hideLabels again, and the cleared flag
    // ends it there.
    _editMode = false;
    dispatch(EDITMODE_CHANGED);
    if (!_showingLabels)
        hideLabels();
}

void LabelController::toggleLabel(const Ref<Label3DBase>& label) {
    label->setOpened(!label->isOpened());
    if (!_editMode)
        return;
    _changed = true;
    // Told as an edit is, so that whoever keeps the labels knows that they changed.
    NotificationCenter::dispatchEvent(this, NotificationCenter::LBLEVT___ON_LABEL_CHANGE);
}

// The editor forgets its own flag whenever it shows a label, so this has to run before another
// label is handed to it.
void LabelController::foldEditorChanges() {
    if (_editor && _editor->hasChanges())
        _changed = true;
}

// Ends the old selection before it starts the new one. Closing the editor from here comes back
// through onEditorClosed, so LABEL_SELECTED can be sent twice for one deselection; listeners can
// rely on selectedLabel, not on the number of events.
void LabelController::setSelectedLabel(const Ref<Label3DBase>& label) {
    foldEditorChanges();
    if (const auto previous = _selected) {
        previous->setSelected(false);
        if (previous->text().isEmpty()) {
            // Cleared before the removal, as removeLabel would otherwise find the label still
            // selected and call back into this method without end.
            _selected = nullptr;
            removeLabel(previous);
        }
    }
    // A label that was just removed for its empty text is not taken up again.
    const Ref<Label3DBase> chosen = label && std::ranges::find(_labels, label) != _labels.end() ? label : nullptr;
    // While a slide show blocks editing, the choice is still stored in `_selected`, but the label
    // is not marked and the editor stays shut.
    if (!_editBlocked) {
        if (chosen) {
            chosen->setSelected(true);
            if (_editor)
                _editor->show(chosen);
        } else if (_editor) {
            // unselect rather than hide, because the panel stays while its colour list is open.
            _editor->unselect();
        }
    }
    _selected = chosen;
    dispatch(LABEL_SELECTED);
}

void LabelController::setVisible(bool visible) {
    if (visible)
        showLabels();
    else
        hideLabels();
}

void LabelController::showLabels(const Ref<engine::Node>& object) {
    // Set before followCamera, which does no more than aim the labels once while they are not
    // showing.
    _showingLabels = true;
    createGestures();
    followCamera();
    for (const auto& label : _labels) {
        if (!object || label->base() == object)
            label->show();
    }
}

void LabelController::hideLabels(const Ref<engine::Node>& object) {
    _showingLabels = false;
    for (const auto& label : _labels) {
        if (!object || label->base() == object)
            label->hide();
    }
    if (_editor)
        _editor->hide();
    // The editor is already hidden and `_showingLabels` is false, so the call ends the edit
    // without opening anything again.
    if (_editMode)
        disableEditMode();
    removeGestures();
    stopFollowingCamera();
}

void LabelController::followCamera() {
    const auto seenIn = view();
    const auto camera = seenIn ? seenIn->camera() : nullptr;
    // The same camera needs no new listeners, and a second set would aim the labels twice for each
    // move. Aiming still happens, as something else may have changed since.
    if (!_showingLabels || camera == _followed.lock())
        return aimAll();
    stopFollowingCamera();
    if (camera) {
        camera->on(engine::Node::SCENE_TRANSFORM_CHANGED, this, &LabelController::aimAll);
        _followed = camera;
        // Where the view ends cuts the texts too long for it.
        seenIn->on(engine::View::RESIZED, this, &LabelController::aimAll);
    }
    aimAll();
}

void LabelController::setCovered(const std::optional<QRectF>& covered) {
    if (covered == _covered)
        return;
    // Kept for labels made later, which get it in createLabel; the present ones are told below and
    // then aimed anew.
    _covered = covered;
    for (const auto& label : _labels)
        label->covered = covered;
    aimAll();
}

// Both ends are held weakly, so a camera or view that is already gone is skipped.
void LabelController::stopFollowingCamera() {
    if (const auto camera = _followed.lock())
        camera->off(engine::Node::SCENE_TRANSFORM_CHANGED, this);
    if (const auto seenIn = view())
        seenIn->off(engine::View::RESIZED, this);
    _followed = {};
}

void LabelController::aimAll() {
    // Each label faces the new camera, so the side of its text that faces its anchor may have changed; and one read
    // without a size takes the size that the new view gives it.
    for (const auto& label : _labels) {
        if (label->isSizedByView())
            label->setViewSize(viewSizeOf(*label));
        if (auto* leader = dynamic_cast<LeaderLabel3D*>(label.get()); leader && leader->isOpened())
            leader->aim();
    }
}

void LabelController::removeLabel(Ref<Label3DBase> label) {
    if (!label)
        return;
    if (label == _selected)
        setSelectedLabel(nullptr);
    std::erase(_labels, label);
    // The id may by now stand for another label with the same id, whose entry must stay.
    if (_byId.value(label->id()) == label)
        _byId.remove(label->id());
    for (auto& list : _byBase)
        std::erase(list, label);
    label->removeFromParent();
    label->dispose();
    // Set before the notification, so a listener that asks hasChanges gets true.
    _changed = true;
    NotificationCenter::dispatchEvent(this, NotificationCenter::LBLEVT___ON_LABEL_REMOVED);
}

void LabelController::clear() {
    // Hiding an open panel deselects its label through onEditorClosed, which needs `_selected` and
    // `_labels` still in place. Hence it comes before they are emptied.
    if (_editor)
        _editor->hide();
    // In edit mode the gestures outlive the labels, so new ones can be drawn at once.
    if (!_editMode)
        removeGestures();
    _selected = nullptr;
    _dragged = nullptr;
    _dragOrigin.reset();
    // The list is emptied before the first label is disposed, so code called back on the way finds
    // none that are half gone.
    for (const auto& label : std::exchange(_labels, {})) {
        label->removeFromParent();
        label->dispose();
    }
    _byId.clear();
    _byBase.clear();
}

// May run twice, once by hand and again from onDispose: the second run finds everything empty. The
// gestures are removed here too because clear keeps them in edit mode.
void LabelController::destroy() {
    clear();
    removeGestures();
    stopFollowingCamera();
    if (const auto editor = std::exchange(_editor, nullptr)) {
        editor->offAll(this);
        editor->removeFromParent();
        editor->destroy();
        editor->dispose();
    }
    // Let go after stopFollowingCamera, which needs the view to take off the resize listener.
    _view = {};
    for (const Notification* type : BUS)
        NotificationCenter::removeEventListener(*type, this);
}

void LabelController::onDispose() {
    destroy();
    EventDispatcher::onDispose();
}

void LabelController::createGestures() {
    const auto seenIn = view();
    // `_tap` stands for both gestures, as they are made and removed together. This makes repeated
    // calls of showLabels harmless to a touch in progress.
    if (_tap || !seenIn)
        return;
    _tap = make<LabelTapGesture>(seenIn, [this](QPointF stagePoint) {
        const auto shown = view();
        return shown && tapTarget(shown->globalToLocal(stagePoint)).has_value();
    });
    _tap->on(gestures::Gesture::RECOGNIZED, this, &LabelController::onTap);
    _drag = make<StagePanGesture>(seenIn);
    _drag->maxNumTouchesRequired = 1;
    _drag->setBlockOtherGestures(true);
    _drag->setSlop(dragSlop());
    _drag->on(gestures::Gesture::BEGAN, this, &LabelController::onDragBegin);
    _drag->on(gestures::Gesture::CHANGED, this, &LabelController::onDragChange);
    _drag->on(gestures::Gesture::ENDED, this, &LabelController::onDragEnd);
    // A cancelled drag ends like any other, or the camera would stay locked.
    _drag->on(gestures::Gesture::CANCELLED, this, &LabelController::onDragEnd);
}

void LabelController::removeGestures() {
    disposeAndClear(_tap);
    disposeAndClear(_drag);
}

std::optional<engine::Hit> LabelController::tapTarget(QPointF viewPoint) const {
    const auto seenIn = view();
    return seenIn ? _tapPicker.pick(*seenIn, viewPoint) : std::nullopt;
}

std::optional<engine::Hit> LabelController::dragTarget(QPointF viewPoint) const {
    const auto seenIn = view();
    return seenIn ? _dragPicker.pick(*seenIn, viewPoint) : std::nullopt;
}

// Takes the share of the view's height that 40 pixels make up, times the picture's height at that
// depth. In a view 800 pixels high where the half height is 10, that is 40 / 800 * 2 * 10 = 1;
// twice as far away, with a half height of 20, it is 2. Without a usable view or result the plain
// 40 is returned.
double LabelController::sizeAt(const engine::Vector3& scenePoint) const {
    const auto seenIn = view();
    if (!seenIn || !(seenIn->height() > 0))
        return DEFAULT_TEXTHEIGHT;
    const auto& camera = seenIn->camera();
    const engine::Vector3 seen = engine::transformPoint(camera->inverseSceneTransform(), scenePoint);
    // A stored anchor may lie beside or behind the camera, where no depth has a picture: its distance stands in.
    const double depth = seen.z > 0 ? seen.z : glm::length(seen);
    // The picture's height at that depth spans the view's height.
    const double size = DEFAULT_TEXTHEIGHT / seenIn->height() * 2 * camera->lens()->halfHeightAt(depth);
    return std::isfinite(size) && size > 0 ? size : DEFAULT_TEXTHEIGHT;
}

double LabelController::viewSizeOf(const Label3DBase& label) const {
    return sizeAt(label.scenePosition());
}

// Tries the translated word key, then the "name" extra, then the entity's own name. All may be
// empty, and a label that still has an empty text is removed when it is deselected.
QString LabelController::nameOf(const engine::Entity& entity) {
    if (const QString key = entity.extra.get("wordkey").toString(); !key.isEmpty())
        return Locale::w(key, false, {}, LOCALE_CONTEXT);
    if (const QString name = entity.extra.get("name").toString(); !name.isEmpty())
        return name;
    return entity.name();
}

void LabelController::onTap() {
    const auto seenIn = view();
    if (!seenIn)
        return;
    const auto hit = tapTarget(seenIn->globalToLocal(_tap->location()));
    if (!hit)
        return setSelectedLabel(nullptr);
    // A marker toggles its label and leaves the selection alone. A text that belongs to no label,
    // further down, deselects like a tap on nothing.
    if (const auto* marker = dynamic_cast<const OriginMarker*>(hit->entity.get())) {
        if (const auto owner = marker->owner())
            toggleLabel(owner);
        return;
    }
    Label3DBase* label = labelOf(hit->entity.get());
    setSelectedLabel(label ? ref(label) : nullptr);
}

// `_dragOrigin` marks a drag in progress: onDragEnd releases the camera lock only while it is set,
// so the two are set together here.
void LabelController::startDrag(const Ref<Label3DBase>& label, const engine::Vector3& origin) {
    _dragged = label;
    _dragOrigin = origin;
    if (_cameraLock)
        _cameraLock(true);
}

void LabelController::onDragBegin() {
    const auto seenIn = view();
    if (!seenIn)
        return;
    const QPointF touch = seenIn->globalToLocal(_drag->location());
    // The gesture begins after the finger has passed the slop, so the pick goes back to where it
    // came down. A touch at (118, 50) with an offset of (18, 0) picks at (100, 50).
    const QPointF start = touch - QPointF(_drag->offsetX(), _drag->offsetY());
    const auto hit = dragTarget(start);
    if (hit) {
        if (Label3DBase* label = labelOf(hit->entity.get())) {
            // Keeps the gap between finger and text, so the text does not jump. A text seen at
            // (300, 200) and a touch at (290, 210) give (10, -10); the z holds the text's depth
            // for unprojecting.
            const engine::Vector3 projected = seenIn->project(label->textSprite()->scenePosition());
            startDrag(ref(label), {projected.x - touch.x(), projected.y - touch.y(), projected.z});
            NotificationCenter::dispatchEvent(this, NotificationCenter::LBLEVT___ON_LABEL_DRAG, ref(label));
            return;
        }
        if (_editMode) {
            const Ref<engine::Entity> entity = hit->entity;
            const auto label = createLabel({}, entity, nameOf(*entity), sizeAt(hit->scenePosition()),
                                           hit->localPosition, hit->localNormal, GEOSTATIC_LABEL);
            // A new text has no gap to keep: at the next move it goes right under the finger, at
            // the depth where it was made.
            startDrag(label, {0, 0, seenIn->project(label->textSprite()->scenePosition()).z});
            _changed = true;
            NotificationCenter::dispatchEvent(this, NotificationCenter::LBLEVT___ON_LABEL_CREATED, label);
            return;
        }
    }
    // Nothing here to drag. The gesture blocks others, so it is given up to let them have the
    // touch.
    _drag->reset();
}

void LabelController::onDragChange() {
    const auto seenIn = view();
    // Clearing the labels or leaving edit mode drops the drag while the finger is still down;
    // later moves are then ignored.
    if (!_dragOrigin || !_dragged || !seenIn)
        return;
    const QPointF touch = seenIn->globalToLocal(_drag->location());
    // The saved depth keeps the text at one distance in the projection while it follows the
    // finger. The point is then brought into the label's own space, in which text positions are
    // kept.
    const engine::Vector3 scenePoint =
        seenIn->unproject(touch.x() + _dragOrigin->x, touch.y() + _dragOrigin->y, _dragOrigin->z);
    _dragged->setTextPosition(engine::transformPoint(_dragged->inverseSceneTransform(), scenePoint));
    _changed = true;
}

void LabelController::onDragEnd() {
    if (!_dragOrigin)
        return;
    // With the panel open, the moved label becomes the edited one. With it closed, the selection
    // stays as it was.
    if (_editor && _editor->visible() && _dragged)
        setSelectedLabel(_dragged);
    if (_cameraLock)
        _cameraLock(false);
    _dragged = nullptr;
    _dragOrigin.reset();
    dispatch(LABEL_MOVED);
}

void LabelController::onEditorRemove(const Ref<Object>& label) {
    removeLabel(as<Label3DBase>(label));
    if (_editor)
        _editor->hide();
}

// Called from within the editor's hide. setSelectedLabel may ask the editor to hide again, but the
// panel is invisible by then, so no second close event follows.
void LabelController::onEditorClosed() {
    foldEditorChanges();
    setSelectedLabel(nullptr);
}

} // namespace lm::animator
