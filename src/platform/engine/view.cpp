/*
 * Draws a scene through a camera into a rectangle of the stage. Each frame runs the controllers
 * attached to the scene and the camera, records what the camera sees into one pass and submits
 * that pass to the context. The entities recorded are remembered weakly, so the view's list keeps
 * none of them alive. Pixel coordinates start at the top left with y downwards, the camera's run
 * from -1 to 1 with y upwards.
 */
#include "platform/engine/view.h"

#include "platform/display/quad.h"
#include "platform/display/stage.h"
#include "platform/engine/material.h"
#include "platform/engine/mouse_manager.h"
#include "platform/engine/render/recorder.h"
#include "platform/engine/shared_context.h"

namespace lm::engine {
namespace {

View::Statistics statisticsOf(const RenderPass& pass) {
    View::Statistics statistics{.draws = pass.opaque.size() + pass.lines.size() + pass.blended.size()};
    // Line draws count as draws but add no triangles; a draw of 36 indices adds 12.
    for (const auto* draws : {&pass.opaque, &pass.blended}) {
        for (const TriangleDraw& draw : *draws)
            statistics.triangles += draw.indices->size() / 3;
    }
    return statistics;
}

} // namespace

View::View(Ref<Scene> scene, Ref<Camera> camera) : _hitArea(make<display::Quad>(1, 1)) {
    setScene(std::move(scene));
    setCamera(std::move(camera));
    _hitArea->setAlpha(0);
    on(ADDED_TO_STAGE, this, &View::onAddedToStage);
}

void View::construct() {
    Sprite::construct();
    addChildAt(_hitArea, 0);
}

void View::onDispose() {
    // Goes through the setter so that the old context's mouse manager drops this view too.
    setContext(nullptr);
    _background.reset();
    _gathered.clear();
    Sprite::onDispose();
}

void View::onAddedToStage() {
    if (!_wasSized)
        View::setSize(stage()->stageWidth(), stage()->stageHeight());
}

void View::setScene(Ref<Scene> scene) {
    _scene = scene ? std::move(scene) : make<Scene>();
}

void View::setCamera(Ref<Camera> camera) {
    _camera = camera ? std::move(camera) : make<Camera>();
}

void View::setSize(double width, double height) {
    if (!std::isfinite(width) || !std::isfinite(height))
        return;
    // Set after the finite test, so a refused size still leaves the choice to the stage. On a new
    // view, `setWidth(300)` alone settles it at 300 by 1.
    _wasSized = true;
    const QSizeF size = QSizeF(width, height).expandedTo({1, 1});
    if (std::exchange(_size, size) == size)
        return;
    _hitArea->setSize(size.width(), size.height());
    dispatch(RESIZED);
}

void View::setContext(Ref<SharedContext> context) {
    if (context == _context)
        return;
    // Must come before the exchange, while `_context` is still the one whose mouse manager holds
    // the view.
    setIsMouseLayer(false);
    _context = std::move(context);
    setIsMouseLayer(_sharesContext);
}

void View::setShareContext(bool shares) {
    if (std::exchange(_sharesContext, shares) != shares)
        setIsMouseLayer(shares);
}

void View::setIsMouseLayer(bool isLayer) {
    if (_context)
        isLayer ? _context->mouseManager().addViewLayer(*this) : _context->mouseManager().removeViewLayer(*this);
}

void View::updateScene() {
    // Controllers are gathered before the first one runs, so one that changes the tree cannot
    // disturb the walk, and each stays alive until its turn.
    std::vector<std::pair<int, Ref<Controller>>> due;
    const auto collect = [&due](Node& node) {
        const Entity* entity = node.asEntity();
        if (Ref<Controller> controller = entity ? entity->controller() : nullptr)
            due.emplace_back(entity->updatePriority(), std::move(controller));
    };
    _scene->visit(collect);
    // A camera inside the scene was met by the first walk; a second visit would queue its
    // controller twice.
    if (!_scene->contains(*_camera))
        _camera->visit(collect);
    // Highest priority first, ties in the order visited: 0, 5, 0 runs as 5, 0, 0.
    std::ranges::stable_sort(due, std::greater(), &std::pair<int, Ref<Controller>>::first);
    for (const auto& [priority, controller] : due)
        controller->updateIfRequested();
}

void View::render(bool updatesScene) {
    const Ref<View> keepAlive = ref(this);
    if (updatesScene)
        updateScene();

    // Only a view that shares the context and is not layered keeps the earlier depths, so that
    // nearer things drawn before can hide its own.
    RenderPass pass{.viewport = {localToGlobal({}), _size}, .clearsDepth = _isLayered || !_sharesContext};
    if (!_sharesContext)
        pass.clearColor = channelsOf(_backgroundColor);
    if (_background)
        pass.background.image = _background->sharedPixels();
    _gathered = record(*_scene, *_camera, pass);
    // Counted before `submit`, which takes the pass away; without a context the counts and the
    // gathered entities are still renewed.
    _statistics = statisticsOf(pass);
    if (_context)
        _context->submit(std::move(pass), *this);
}

std::vector<Ref<Entity>> View::gatheredEntities() const {
    std::vector<Ref<Entity>> entities;
    for (const Weak<Entity>& entry : _gathered) {
        if (Ref<Entity> entity = entry.lock(); entity && !entity->isDisposed())
            entities.push_back(std::move(entity));
    }
    return entities;
}

Vector3 View::project(const Vector3& scenePoint) const {
    const Vector3 point = _camera->project(scenePoint, width() / height());
    // In a view of 200 by 100, the camera's (0.5, 0.5) becomes pixel (150, 25).
    return {(point.x + 1) / 2 * width(), (1 - point.y) / 2 * height(), point.z};
}

Vector3 View::unproject(double x, double y, double depth) const {
    return _camera->unproject({x / width() * 2 - 1, 1 - y / height() * 2, depth}, width() / height());
}

Ray View::rayThrough(QPointF point) const {
    const Vector3 origin = unproject(point.x(), point.y(), 0);
    // The direction spans one unit of depth and is not normalised; at unit length, slanting rays
    // would measure distance instead of depth.
    return {origin, unproject(point.x(), point.y(), 1) - origin};
}

} // namespace lm::engine
