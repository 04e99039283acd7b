/*
 * Builds a 3D label from a text sprite and a marker, and adds a leader line for the two concrete
 * types. Opening the label, moving its text or a change of the text's scene transform leads to
 * `aim()`, which projects anchor and text into the view, cuts the text to the visible width and
 * ends the line at the edge facing the anchor. `redraw()` then replaces the line from the stored
 * end and colour. Disposal runs from the derived class to the base, as the line depends on the
 * text that the base owns.
 */
#include "animator/labels/label_3d.h"

#include "animator/codec/animable_object.h"
#include "animator/labels/label_assets.h"
#include "animator/labels/label_controller.h"
#include "animator/structure/scene_element_controller.h"
#include "foundation/globals/globals.h"
#include "platform/engine/line_set.h"
#include "platform/engine/material.h"
#include "platform/engine/static_mesh_container.h"
#include "platform/engine/text_sprite.h"
#include "platform/engine/view.h"

namespace lm::animator {
namespace {

constexpr double LINE_THICKNESS = 0.5;
constexpr Rgb LINE_START_COLOR = 0x6E1D1D;

double markerRadius() {
    // A UI scale of 1.5 gives a radius of 72; zero, a negative value, infinity or NaN count as 1
    // and give 48.
    const double scale = uiScale();
    return Label3DBase::MARKER_RADIUS * (std::isfinite(scale) && scale > 0 ? scale : 1);
}

} // namespace

// The label holds its marker strongly, so the marker's way back to the label is weak; otherwise
// the two would keep each other alive.
OriginMarker::OriginMarker(const Ref<Label3DBase>& owner, double scale, const Ref<LabelController>& controller)
    : _owner(owner), _controller(controller) {
    setScale(scale);
    extra.set(SceneElementController::LABEL_ORIGIN_EXTRA, true);
}

engine::Matrix4 OriginMarker::composeSceneTransform(const engine::Matrix4* parentSceneTransform) const {
    // A marker whose label hangs under no other node yet is composed as any point entity.
    if (!parentSceneTransform || !parent() || parent()->parent() == nullptr)
        return PointEntity::composeSceneTransform(parentSceneTransform);
    // Only the place of the anchor counts: the marker is as large as the label's text, however its base turns or
    // scales.
    return engine::translation(engine::transformPoint(*parentSceneTransform, position())) *
           engine::compose({.scale = scale()});
}

void OriginMarker::onDispose() {
    _owner = {};
    _controller = {};
    setLinkedMesh(nullptr);
    PointEntity::onDispose();
}

Label3DBase::Label3DBase(const QString& text, double lineHeight, std::uint32_t argbColor,
                         const Ref<LabelController>& labelController)
    : _color(argbColor), _lineHeight(lineHeight), _initialText(text), _controller(labelController) {
    // A scene file leaves the labels out: they travel in the label dump.
    setMirrored(false);
}

void Label3DBase::construct() {
    Node::construct();
    _textSprite =
        make<engine::TextSprite3D>(LabelTextAtlas::getTextAtlas(), _initialText, _lineHeight, _color | 0xFF000000);
    _textSprite->setIgnoresInheritedScale(true);
    _textSprite->setAlignment(engine::TextSprite3D::Center);
    addChild(_textSprite);

    _marker = make<OriginMarker>(ref(this), _lineHeight, _controller.lock());
    _marker->setColor(DEFAULT_MARKER_COLOR);
    _marker->setRadius(markerRadius());
    _marker->setTexture(LabelMarkerTexture::get());
    addChild(_marker);
}

// Looks from the object itself upwards and stops at the nearest mesh. A null object, or one with
// no mesh above it, clears the link. The link is not followed up when the object changes parents;
// it lasts until the next call.
void Label3DBase::setBase(const Ref<engine::Node>& object) {
    _base = object;
    Ref<engine::Mesh> linked;
    for (engine::Node* node = object.get(); node; node = node->parent()) {
        if (auto* mesh = dynamic_cast<engine::Mesh*>(node)) {
            linked = ref(mesh);
            break;
        }
    }
    _marker->setLinkedMesh(linked);
}

Value Label3DBase::base_uid() const {
    const auto object = base();
    return object ? Object3DHelper::getExtra(object.get(), "uid") : Value("");
}

// The alpha is forced only for the sprite: 0x80FF0000 is shown as 0xFFFF0000, while `color()`
// still returns 0x80FF0000.
void Label3DBase::setColor(std::uint32_t color) {
    _textSprite->setMultiplyColor(color | 0xFF000000);
    _color = color;
}

QString Label3DBase::text() const {
    return _textSprite->text();
}

void Label3DBase::setText(const QString& text) {
    _textSprite->setText(text);
}

engine::Vector3 Label3DBase::textPosition() const {
    return _textSprite->position();
}

void Label3DBase::setTextPosition(const engine::Vector3& position) {
    _textSprite->setPosition(position);
}

double Label3DBase::textSize() const {
    return _textSprite->textSize();
}

void Label3DBase::setTextSize(double size) {
    _isSizedByView = false;
    _marker->setScale(size);
    _textSprite->setTextSize(size);
}

void Label3DBase::setViewSize(double size) {
    setTextSize(size);
    // Must follow `setTextSize()`, which clears the flag.
    _isSizedByView = true;
}

void Label3DBase::setSelected(bool selected) {
    _selected = selected;
    _textSprite->setShowsBounds(selected);
}

void Label3DBase::setVisible(bool visible) {
    Node::setVisible(visible);
    _marker->setVisible(visible);
}

// The sprite's visibility is the only record of the opened state; there is no separate flag to
// keep in step.
bool Label3DBase::isOpened() const {
    return _textSprite->visible();
}

void Label3DBase::setOpened(bool opened) {
    _textSprite->setVisible(opened);
}

void Label3DBase::setNormal(const std::optional<engine::Vector3>& normal) {
    _normal = normal;
    _marker->setSurfaceNormal(normal);
}

void Label3DBase::onDispose() {
    // `hide()` reaches through `_marker`, so it has to run before the marker is let go.
    hide();
    if (const auto marker = std::exchange(_marker, nullptr)) {
        marker->removeFromParent();
        marker->dispose();
    }
    if (const auto sprite = std::exchange(_textSprite, nullptr)) {
        sprite->removeFromParent();
        sprite->dispose();
    }
    _base = {};
    view = {};
    _controller = {};
    Node::onDispose();
}

// Calls the virtual `lineHolder()` and, through `setColor()`, `lineColors()`. A base constructor
// could not reach their overrides, so this work belongs here.
void LeaderLabel3D::construct() {
    Label3DBase::construct();
    _lines = make<engine::LineSet>();
    _end = textSprite()->position();
    const Ref<engine::Node> holder = lineHolder();
    holder->addChild(_lines);
    // The base has already put the text under the label, so only a different holder has to take it
    // over.
    if (holder.get() != this)
        holder->addChild(textSprite());
    textSprite()->setName(type());
    textSprite()->on(engine::Node::SCENE_TRANSFORM_CHANGED, this, &LeaderLabel3D::aim);
    // Draws the first line: `setColor()` ends in `redraw()`, which needs `_lines` and `_end` from
    // above.
    setColor(color());
}

void LeaderLabel3D::redraw() {
    const auto [start, end] = lineColors(color());
    // The line set holds a single segment, from the label's origin, which is the anchor, to
    // `_end`.
    _lines->removeAllLines();
    _lines->addLine({{}, _end, start, end, LINE_THICKNESS});
}

void LeaderLabel3D::setColor(std::uint32_t color) {
    Label3DBase::setColor(color);
    redraw();
}

// Assigning `view` or `covered` aims nothing by itself; opening takes both in as they stand then.
void LeaderLabel3D::setOpened(bool opened) {
    _lines->setVisible(opened);
    Label3DBase::setOpened(opened);
    if (opened)
        aim();
}

void LeaderLabel3D::setTextPosition(const engine::Vector3& position) {
    Label3DBase::setTextPosition(position);
    // Without a view, `aim()` returns early, and the line then simply ends at the text's position.
    _end = position;
    redraw();
    aim();
}

void LeaderLabel3D::aim() {
    const auto seenIn = view.lock();
    if (!seenIn || !visible() || !textSprite())
        return;
    const engine::Vector3 anchor = seenIn->project(scenePosition());
    const engine::Vector3 text = seenIn->project(textSprite()->scenePosition());
    // Decided on screen, not in the label's axes: a text at x 300 with its anchor at x 200 gets
    // the line at its left edge. Equal positions take the right one.
    const auto side = text.x > anchor.x ? engine::TextSprite3D::Side::Left : engine::TextSprite3D::Side::Right;
    const engine::Matrix4& camera = seenIn->camera()->sceneTransform();
    // The text is cut where the view ends, at its own depth, before the line finds its edge.
    std::optional<std::pair<double, double>> span;
    if (text.z > 0 && seenIn->width() > 0 && seenIn->height() > 0) {
        const engine::Vector3 centre = textSprite()->scenePosition();
        const engine::Vector3 right = glm::normalize(engine::rightOf(camera));
        double from = 0, to = seenIn->width();
        // A panel at the text's height takes its side of the view from it.
        const double halfHeight =
            std::abs(seenIn->project(centre + glm::normalize(engine::upOf(camera)) * (textSize() / 2)).y - text.y);
        // A text at y 200 with a half height of 20 meets a panel from 210 to 500, since 210 < 220
        // and 500 > 180. In a view 1000 wide, a panel from 700 to 1000 has its centre right of 500
        // and lowers `to` to 700; one from 0 to 300 raises `from` to 300.
        if (covered && covered->top() < text.y + halfHeight && covered->bottom() > text.y - halfHeight) {
            if (covered->center().x() > to / 2)
                to = std::clamp(covered->left(), from, to);
            else
                from = std::clamp(covered->right(), from, to);
        }
        // The span is measured along the camera's right from the text's centre, so a limit to the
        // left is negative: 3 units left and 5 right give {-3, 5}. When the panel leaves no width,
        // no span is passed.
        if (to > from)
            span = std::pair{glm::dot(seenIn->unproject(from, text.y, text.z) - centre, right),
                             glm::dot(seenIn->unproject(to, text.y, text.z) - centre, right)};
    }
    textSprite()->setShownSpan(span);
    // The holder of a "HOVER" label's line sits at the label's origin, so the label's space serves both.
    // At the height of the anchor as seen in the text's plane, within the text's: the line keeps off the letters.
    const std::optional<engine::Vector3> toward =
        text.z > 0 ? std::optional(seenIn->unproject(anchor.x, anchor.y, text.z)) : std::nullopt;
    _end = engine::transformPoint(inverseSceneTransform(), textSprite()->edgePoint(side, &camera, toward));
    redraw();
}

void LeaderLabel3D::onDispose() {
    // The listener goes first, while the base still holds the sprite: `aim()` draws through
    // `_lines`, which is null after the block below.
    if (const auto sprite = textSprite())
        sprite->off(engine::Node::SCENE_TRANSFORM_CHANGED, this);
    if (const auto lines = std::exchange(_lines, nullptr)) {
        lines->removeAllLines();
        lines->removeFromParent();
        lines->dispose();
    }
    Label3DBase::onDispose();
}

// `origin` is in the container's space, `destiny` in the label's own. For a label without turn or
// scale, origin (10, 0, 0) and destiny (0, 50, 0) put the text at (10, 50, 0) in the container.
void GeostaticLabel3D::attachTo(const Ref<engine::Node>& container, const engine::Vector3& origin,
                                const std::optional<engine::Vector3>& destiny) {
    container->addChild(ref(this));
    setPosition(origin);
    if (destiny)
        setTextPosition(*destiny);
}

std::pair<Rgb, Rgb> GeostaticLabel3D::lineColors(std::uint32_t color) const {
    // The mask drops the alpha, as line colours are plain RGB: 0x80FF0000 becomes 0xFF0000.
    return {LINE_START_COLOR, color & 0xFFFFFF};
}

void HoverLabel3D::attachTo(const Ref<engine::Node>& container, const engine::Vector3& origin,
                            const std::optional<engine::Vector3>& destiny) {
    container->addChild(ref(this));
    setPosition(origin);
    if (destiny)
        setTextPosition(*destiny);
}

std::pair<Rgb, Rgb> HoverLabel3D::lineColors(std::uint32_t color) const {
    return {color & 0xFFFFFF, color & 0xFFFFFF};
}

Ref<engine::Node> HoverLabel3D::lineHolder() {
    // Made on the first call, which comes from `LeaderLabel3D::construct()`; later calls return
    // the same container.
    if (!_container) {
        _container = make<engine::StaticMeshContainer>();
        addChild(_container);
    }
    return _container;
}

void HoverLabel3D::onDispose() {
    // Line and text leave the container here, before it is disposed itself.
    LeaderLabel3D::onDispose();
    if (const auto container = std::exchange(_container, nullptr))
        container->dispose();
}

} // namespace lm::animator
