#pragma once

#include "animator/structure/element_model.h"
#include "animator/structure/selection_manager.h"
#include "platform/engine/ray_picker.h"

namespace lm::engine {
class View;
}
namespace lm::gestures {
class TapGesture;
}

namespace lm::animator {

/// Makes the element structure of a lesson scene usable: chooses the systems and layers groups, turns taps on the 3D
/// view into selections, and passes the elements' requests for the camera on as its own events. It never moves the
/// camera itself.
///
/// A single tap waits 200 ms for a double tap to fail. Elements below `PICKING_MIN_ALPHA`, undefined ones and those
/// that are not selectable let the ray through to what lies behind them.
class SceneElementController : public EventDispatcher {
public:
    static inline const QString SYSTEMSGROUP_ID = "systems";
    static inline const QString LAYERSGROUP_ID = "layers";
    static constexpr double PICKING_MIN_ALPHA = 0.5;
    /// The extra that marks a label's origin marker: it shields what lies behind it from taps.
    static inline const QString LABEL_ORIGIN_EXTRA = "labelOrigin";

    explicit SceneElementController(Ref<engine::View> view, std::shared_ptr<ElementModel> model = nullptr);

    const std::shared_ptr<ElementModel>& model() const { return _model; }
    bool hasData() const { return _model != nullptr; }
    const QByteArray& loadedStructure() const { return _structure; }
    void loadStructure(const QByteArray& structure,
                       const std::vector<std::pair<QString, Ref<AnimableObject>>>& animables);
    Ref<ElementGroup> getGroup(const QString& id) const;

    const Ref<ElementGroup>& systemsGroup() const { return _systems; }
    void setSystemsGroup(const Ref<ElementGroup>& group);
    const Ref<ElementGroup>& layersGroup() const { return _layers; }
    void setLayersGroup(const Ref<ElementGroup>& group);

    /// A selected element is unselected instead. Announces "ELEMENT_SELECTED" even when nothing changes.
    void select(const Ref<ElementBase>& element = nullptr);
    void unselect(const Ref<ElementBase>& element = nullptr);
    const std::vector<Ref<ElementBase>>& selection() const { return _selection.selection(); }
    SelectionManager& selectionManager() { return _selection; }
    void setAlpha(const Ref<ElementBase>& element, double alpha) { element->setAlpha(alpha); }
    void setState(const Ref<ElementBase>& element, int state) { element->setState(state); }
    std::vector<Ref<ElementBase>> getBreadcrumb(const Ref<ElementBase>& element) const;

    bool isSelectionEnabled() const { return _singleTap != nullptr; }
    /// Over the systems group unless another is given.
    void enableSelection(const Ref<ElementGroup>& group = nullptr);
    void disableSelection();

    void focus(const Ref<ElementBase>& element = nullptr);
    void fit(const Ref<ElementBase>& element = nullptr);
    /// Every element back to its first look; the structure stays live, so search, fit and focus go on working.
    void reset();
    /// The lesson's frames show and hide its objects: the elements that are seen only while selected hide theirs
    /// again, unless they are selected.
    void hideUnselectedElements();
    void destroy();

    /// What a tap at a point of the view would select or fit; for tests and the gestures alike.
    Ref<Element> elementAt(QPointF stagePoint, bool forDoubleTap) const;

protected:
    void onDispose() override;

private:
    void attachListeners();
    void detachListeners();
    void onSingleTap();
    void onDoubleTap();
    Ref<Element> elementOf(const engine::Entity& entity) const;

    Ref<engine::View> _view;
    std::shared_ptr<ElementModel> _model;
    SelectionManager _selection;
    Ref<gestures::TapGesture> _singleTap;
    Ref<gestures::TapGesture> _doubleTap;
    Ref<ElementGroup> _systems;
    Ref<ElementGroup> _layers;
    QByteArray _structure;
    std::vector<std::pair<const engine::Mesh*, Ref<Element>>> _meshes;
};

} // namespace lm::animator
