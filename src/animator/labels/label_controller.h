#pragma once

#include "animator/labels/label_3d.h"
#include "platform/engine/ray_picker.h"

#include <QHash>

namespace lm::display {
class Container;
}
namespace lm::engine {
class Camera;
}
namespace lm::gestures {
class TapGesture;
}
namespace lm {
class StagePanGesture;
}

namespace lm::animator {

class AnimableObject;
class LabelEditorUI;

/// The 3D labels of one scene animation: makes them from a stored dump or, in edit mode, by a drag that starts on a
/// scene object; picks them by tap, moves their texts by drag, opens and closes them by a tap on their markers,
/// removes them, and keeps track of changes. Its events carry no data.
///
/// Hidden, it ignores touches. Shown, a tap on a marker toggles its label and a tap on a text selects it, a drag on a
/// text moves the text and a drag elsewhere is handed back to the camera. In edit mode a drag elsewhere makes a
/// "GEOSTATIC" label on the object under the finger, 40 pixels tall where it is made, named after the object.
///
/// The label dump is a map: under each base object's uid the list of its `LabelData` records, and beside them
/// "labelsVisibility" (label id → opened), "showingLabels" and "isEditMode".
class LabelController : public EventDispatcher {
public:
    static inline const QString LABEL_MODE_3D = "LABEL_MODE_3D";
    static constexpr EventType<> EDITMODE_CHANGED{"EDITMODE_CHANGED"};
    static constexpr EventType<> LABEL_SELECTED{"LABEL_SELECTED"};
    static constexpr EventType<> LABEL_MOVED{"LABEL_MOVED"};
    static inline const QString HOVER_LABEL = "HOVER";
    static inline const QString GEOSTATIC_LABEL = "GEOSTATIC";
    static inline const QString DEFAULT_LABEL_TYPE = "GEOSTATIC";
    static constexpr double PICKING_MIN_ALPHA = 0.5;
    static constexpr double DEFAULT_TEXTHEIGHT = 40;
    /// The most labels that a dump may make of records met before in it, by a list or a record used again: each use
    /// is made as a label of its own. Our dumps file every record once and use none.
    static constexpr std::size_t MaxReusedLabels = 10'000;

    explicit LabelController(Ref<engine::View> view);

    Ref<engine::View> view() const { return _view.lock(); }
    const std::vector<Ref<Label3DBase>>& labels() const { return _labels; }
    bool isEditMode() const { return _editMode; }
    bool hasChanges() const { return _changed; }
    QString labelMode() const { return LABEL_MODE_3D; }
    const Ref<Label3DBase>& selectedLabel() const { return _selected; }
    Ref<Label3DBase> getLabelById(const QString& id) const { return _byId.value(id); }
    std::vector<Ref<Label3DBase>> getObjectLabels(const Ref<engine::Node>& object) const;
    /// Whether the labels are shown, and touches reach them.
    bool isVisible() const { return _tap != nullptr; }

    void resetChangeState();
    /// Called with true when a label drag starts and with false when it ends, so that the camera keeps still.
    void setCameraLockCallback(Callback<bool> callback) { _cameraLock = std::move(callback); }
    /// Puts the editor panel, made when needed, into the container.
    void attachEditorUI(const Ref<display::Container>& container);
    /// Made at the first call.
    const Ref<LabelEditorUI>& editorUI();

    /// An empty id gets a new unique one. The colour is the object's "basecolor" extra, else its material's, else
    /// 0xEEEEEE. A type other than "HOVER" makes a "GEOSTATIC" label.
    Ref<Label3DBase> createLabel(const QString& id, const Ref<engine::Node>& object, const QString& text, double size,
                                 const engine::Vector3& position, const std::optional<engine::Vector3>& normal,
                                 const QString& type_id);
    std::vector<std::pair<QString, bool>> retriveLabelsVisibility() const;
    /// A label missing from the map is closed. Takes a dictionary or a map.
    void restoreLabelsVisibility(const Value& hash);
    Value dumpLabelsData() const;
    /// Replaces every label by those of the dump, each on the target of the animable filed under its base uid. A dump
    /// beyond `MaxReusedLabels` makes none. A record without a size keeps the size that a label made at its anchor
    /// gets, `sizeAt`, with the camera that the view shows: the lesson's saved camera and the model's fit come after
    /// the dump is read, so the size follows the view while the labels are shown, until the label is given one of its
    /// own, and a dump writes the size of that moment.
    void loadLabels(const Value& labelsData, const std::vector<std::pair<QString, Ref<AnimableObject>>>& animables);

    void enableEditMode();
    void disableEditMode();
    void toggleLabel(const Ref<Label3DBase>& label);
    void setSelectedLabel(const Ref<Label3DBase>& label);
    void setVisible(bool visible);
    /// Of every label, or only of those on the object; the gestures and the flag concern all of them either way.
    void showLabels(const Ref<engine::Node>& object = nullptr);
    void hideLabels(const Ref<engine::Node>& object = nullptr);
    /// Takes its own reference: callers pass entries of the controller's own list, or the selected label.
    void removeLabel(Ref<Label3DBase> label);
    /// Aims the leader lines again whenever the view's camera moves, while the labels are shown. Call it again when the
    /// view gets another camera.
    void followCamera();
    /// A panel that stands over the view, in the view's pixels, or none: a label's text at its height is cut where it
    /// begins, as where the view ends.
    const std::optional<QRectF>& covered() const { return _covered; }
    void setCovered(const std::optional<QRectF>& covered);
    void clear();
    void destroy();

    /// What a tap or the start of a drag at a point of the view meets; for tests and the gestures alike.
    std::optional<engine::Hit> tapTarget(QPointF viewPoint) const;
    std::optional<engine::Hit> dragTarget(QPointF viewPoint) const;
    /// The scene length that spans 40 view pixels at the depth of a scene point (at its distance, for a point beside
    /// or behind the camera): the size of a label made there, and of a stored label that has none.
    double sizeAt(const engine::Vector3& scenePoint) const;
    /// The name that a new label on the entity gets.
    static QString nameOf(const engine::Entity& entity);

protected:
    void construct() override;
    void onDispose() override;

private:
    void createGestures();
    void removeGestures();
    void stopFollowingCamera();
    void aimAll();
    void onTap();
    void onDragBegin();
    void onDragChange();
    void onDragEnd();
    void onEditorRemove(const Ref<Object>& label);
    void onEditorClosed();
    void foldEditorChanges();
    void startDrag(const Ref<Label3DBase>& label, const engine::Vector3& origin);
    /// The size that a label sized by its view takes with the view as it is now.
    double viewSizeOf(const Label3DBase& label) const;

    Weak<engine::View> _view;
    std::vector<Ref<Label3DBase>> _labels;
    QHash<QString, std::vector<Ref<Label3DBase>>> _byBase;
    QHash<QString, Ref<Label3DBase>> _byId;
    Ref<gestures::TapGesture> _tap;
    Ref<StagePanGesture> _drag;
    engine::RayPicker _tapPicker;
    engine::RayPicker _dragPicker;
    Ref<Label3DBase> _selected;
    Ref<Label3DBase> _dragged;
    std::optional<engine::Vector3> _dragOrigin;
    Ref<LabelEditorUI> _editor;
    Weak<engine::Camera> _followed;
    bool _editMode = false;
    bool _editBlocked = false;
    Callback<bool> _cameraLock;
    bool _showingLabels = false;
    bool _changed = false;
    std::optional<QRectF> _covered;
};

} // namespace lm::animator
