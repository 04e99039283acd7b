/*
 * Joins the element model, the tap gestures and the selection manager. Loading a structure fills
 * the model, hooks its elements and groups and picks two working groups; enabling selection then
 * takes one group's elements as candidates and lists the meshes that taps can hit. A tap goes from
 * gesture to ray pick to mesh lookup and ends in the same select and fit calls that the elements'
 * own events reach. Load before enabling selection, since the default candidates come from the
 * systems group.
 */
#include "animator/structure/scene_element_controller.h"

#include "animator/structure/element_assets.h"
#include "foundation/globals/shell_state.h"
#include "platform/engine/view.h"
#include "platform/gestures/recognizers.h"
#include "viewmanager/cameracontroller/interest_camera_controller.h"

#include <algorithm>

namespace lm::animator {

SceneElementController::SceneElementController(Ref<engine::View> view, std::shared_ptr<ElementModel> model)
    : _view(std::move(view)), _model(std::move(model)) {}

void SceneElementController::loadStructure(const QByteArray& structure,
                                           const std::vector<std::pair<QString, Ref<AnimableObject>>>& animables) {
    _structure = structure;
    if (!_model)
        _model = std::make_shared<ElementModel>();
    // Listeners come off before parsing, while the model still lists the elements they were hooked
    // to.
    detachListeners();
    _model->parseXML(structure, animables);
    const auto tops = _model->topGroups();
    if (tops.empty()) {
        _systems = _layers = nullptr;
        return;
    }
    attachListeners();
    // A missing id falls back to the first top group: with tops "body" and "layers", systems
    // becomes "body"; with neither id present, both members hold the same group. Neither
    // assignment is announced.
    _systems = getGroup(SYSTEMSGROUP_ID);
    if (!_systems)
        _systems = tops.front();
    _layers = getGroup(LAYERSGROUP_ID);
    if (!_layers)
        _layers = tops.front();
}

void SceneElementController::attachListeners() {
    const auto hook = [this](ElementBase& base) {
        base.on(ElementEvent::SELECT_TRIGGERED, this, [this](const Ref<ElementBase>& element) { select(element); });
        base.on(ElementEvent::FOCUS_TRIGGERED, this, [this](const Ref<ElementBase>& element) { focus(element); });
        base.on(ElementEvent::FIT_TRIGGERED, this, [this](const Ref<ElementBase>& element) { fit(element); });
    };
    for (const auto& element : _model->allElements())
        hook(*element);
    for (const auto& group : _model->allGroups())
        hook(*group);
}

void SceneElementController::detachListeners() {
    if (!_model)
        return;
    for (const auto& element : _model->allElements())
        element->offAll(this);
    for (const auto& group : _model->allGroups())
        group->offAll(this);
}

Ref<ElementGroup> SceneElementController::getGroup(const QString& id) const {
    return _model ? _model->getGroup(id) : nullptr;
}

// Candidates already taken by enableSelection stay as they are; the new group counts for element
// breadcrumbs and for the next enableSelection without an argument.
void SceneElementController::setSystemsGroup(const Ref<ElementGroup>& group) {
    _systems = group;
    dispatch(ElementEvent::CURRENTGROUP_CHANGED, Ref<ElementBase>(group));
}

void SceneElementController::setLayersGroup(const Ref<ElementGroup>& group) {
    _layers = group;
    dispatch(ElementEvent::LAYERGROUP_CHANGED, Ref<ElementBase>(group));
}

void SceneElementController::select(const Ref<ElementBase>& element) {
    if (element && element->isSelected())
        return unselect(element);
    _selection.select(element);
    dispatch(ElementEvent::ELEMENT_SELECTED, element);
}

void SceneElementController::unselect(const Ref<ElementBase>& element) {
    _selection.unselect(element);
    dispatch(ElementEvent::ELEMENT_UNSELECTED, element);
}

// The systems group works out a single element's path. A group's path climbs its parents and
// leaves out the topmost one unless the climb started there: with A under root and B under A, B
// gives [A, B] and root gives [root].
std::vector<Ref<ElementBase>> SceneElementController::getBreadcrumb(const Ref<ElementBase>& element) const {
    if (const auto single = as<Element>(element))
        return _systems ? _systems->getElementBreadcrumb(single) : std::vector<Ref<ElementBase>>{};
    std::vector<Ref<ElementBase>> chain;
    for (auto group = as<ElementGroup>(element); group && (group->parent() || chain.empty()); group = group->parent())
        chain.insert(chain.begin(), group);
    return chain;
}

// Does nothing while already enabled, so changing the group takes a disableSelection first.
void SceneElementController::enableSelection(const Ref<ElementGroup>& group) {
    if (isSelectionEnabled())
        return;
    const auto chosen = group ? group : _systems;
    _selection.clear();
    _meshes.clear();
    if (chosen) {
        std::vector<Ref<ElementBase>> selectables;
        // An element without a mesh, or not selectable, still becomes a candidate for select calls
        // but gets no entry in _meshes, so taps can't reach it.
        for (const auto& element : chosen->elements()) {
            selectables.push_back(element);
            if (element->sceneMesh() && element->isSelectable())
                _meshes.emplace_back(element->sceneMesh().get(), element);
        }
        _selection.setSelectables(std::move(selectables));
    }
    _doubleTap = make<gestures::TapGesture>(_view);
    _doubleTap->numTapsRequired = 2;
    _doubleTap->maxTapDelay = 200ms;
    _doubleTap->maxTapDistance = 50;
    _doubleTap->on(gestures::Gesture::RECOGNIZED, this, &SceneElementController::onDoubleTap);
    _singleTap = make<gestures::TapGesture>(_view);
    _singleTap->requireToFail(_doubleTap);
    _singleTap->on(gestures::Gesture::RECOGNIZED, this, &SceneElementController::onSingleTap);
}

// The mesh list is kept until the next enableSelection or destroy, so elementAt can still find
// elements after this.
void SceneElementController::disableSelection() {
    for (auto* gesture : {&_singleTap, &_doubleTap})
        disposeAndClear(*gesture);
    _selection.clear();
}

Ref<Element> SceneElementController::elementOf(const engine::Entity& entity) const {
    const auto found = std::ranges::find(_meshes, &entity, &decltype(_meshes)::value_type::first);
    return found == _meshes.end() ? nullptr : found->second;
}

Ref<Element> SceneElementController::elementAt(QPointF stagePoint, bool forDoubleTap) const {
    const auto isMarker = [](const engine::Entity& entity) { return entity.extra.get(LABEL_ORIGIN_EXTRA).toBool(); };
    // False lets the ray go on to the next entity. Label markers stop a single tap but not a
    // double tap, and an alpha of exactly 0.5 can still be hit. A double tap also passes through
    // unselected elements: with A selected and B unselected in front of it, it reaches A.
    const engine::RayPicker picker(engine::RayPicker::Precision::Triangles, [&](const engine::Entity& entity) {
        if (isMarker(entity))
            return !forDoubleTap;
        const auto element = elementOf(entity);
        if (!element || element->isUndefined || element->alpha() < PICKING_MIN_ALPHA)
            return false;
        return !forDoubleTap ||
               (element->state() != ElementBase::STATE_UNSELECTED && element->state() != ElementBase::STATE_INVISIBLE);
    });
    const auto hit = picker.pick(*_view, _view->globalToLocal(stagePoint));
    if (!hit || isMarker(*hit->entity))
        return nullptr;
    return elementOf(*hit->entity);
}

void SceneElementController::onSingleTap() {
    if (shellState().blocksUserInteraction)
        return;
    auto element = elementAt(_singleTap->location(), false);
    if (!element)
        return;
    // When the tapped element's linker is itself an Element, that one is selected in its place.
    if (const auto leader = as<Element>(element->linker()))
        element = leader;
    select(element);
}

void SceneElementController::onDoubleTap() {
    if (shellState().blocksUserInteraction)
        return;
    if (const auto element = elementAt(_doubleTap->location(), true))
        return fit(element);
    // A double tap on nothing ends the selection, whereas a single tap there changes nothing.
    select(nullptr);
}

void SceneElementController::focus(const Ref<ElementBase>& element) {
    dispatch(ElementEvent::FOCUS_TRIGGERED, element);
}

void SceneElementController::fit(const Ref<ElementBase>& element) {
    dispatch(ElementEvent::FIT_TRIGGERED, element);
}

void SceneElementController::hideUnselectedElements() {
    if (!_model)
        return;
    for (const auto& element : _model->allElements())
        if (element->hideWhenNotSelected && !element->isSelected() && element->sceneObject())
            element->sceneObject()->setVisible(false);
}

void SceneElementController::reset() {
    // Comes first because ending a selection writes states to the candidates, which the groups'
    // reset must then have the last word on. Taps stay off until enableSelection runs again.
    disableSelection();
    if (_model)
        for (const auto& group : _model->topGroups())
            group->resetState();
}

// Can run more than once, since a missing model is skipped. A later loadStructure then creates a
// new model.
void SceneElementController::destroy() {
    detachListeners();
    disableSelection();
    _selection.clear();
    // The camera is let go after the selection is cleared, because clearing still uses it to
    // release the orbit centre.
    _selection.setCameraController(nullptr);
    _systems = _layers = nullptr;
    _structure.clear();
    _meshes.clear();
    if (_model)
        _model->destroy();
    _model.reset();
    ElementAssets::dispose();
}

void SceneElementController::onDispose() {
    destroy();
    EventDispatcher::onDispose();
}

} // namespace lm::animator
