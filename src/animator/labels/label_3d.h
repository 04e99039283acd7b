#pragma once

#include "platform/core/value.h"
#include "platform/engine/point_entity.h"

namespace lm::engine {
class LineSet;
class StaticMeshContainer;
class TextSprite3D;
class View;
} // namespace lm::engine

namespace lm::animator {

class LabelController;
class Label3DBase;

/// The marker at a label's anchor. It keeps its place on the anchor and its own scale, whatever its ancestors' turn
/// and scale, and marks itself with the extra "labelOrigin" so that element taps do not reach through it.
class OriginMarker : public engine::PointEntity {
public:
    explicit OriginMarker(const Ref<Label3DBase>& owner, double scale = 1, const Ref<LabelController>& controller = {});

    QString kind() const override { return "OriginMarker"; }
    Ref<Label3DBase> owner() const { return _owner.lock(); }

protected:
    engine::Matrix4 composeSceneTransform(const engine::Matrix4* parentSceneTransform) const override;
    void onDispose() override;

private:
    Weak<Label3DBase> _owner;
    Weak<LabelController> _controller;
};

/// A 3D label: an anchor on an object, marked by an `OriginMarker`, and a text at some offset from it. It is a child of
/// the object it annotates, so it travels with it; its own position is the anchor in the object's space, and the text
/// position is in the same axes. Text and marker keep their size whatever the object's scale.
///
/// Shown or hidden (label and marker), opened or closed (text and leader line: a closed label shows only its
/// marker), selected or not (an outline around the text). The label controller makes and disposes labels.
class Label3DBase : public engine::Node {
public:
    static constexpr double DEFAULT_LINEHEIGHT = 40;
    static constexpr Rgb DEFAULT_MARKER_COLOR = 0xDDDDDD;
    /// The marker's radius at a UI scale of 1.
    static constexpr double MARKER_RADIUS = 48;

    explicit Label3DBase(const QString& text, double lineHeight = DEFAULT_LINEHEIGHT,
                         std::uint32_t argbColor = 0xFFFFFFFF, const Ref<LabelController>& labelController = {});

    QString kind() const override { return "Label3D"; }
    virtual QString type() const { return "Label3DBase"; }
    /// A label annotates its object: the object's bounds, which the camera fits and the lens takes its depth from,
    /// are its own shape's.
    bool widensAncestors() const override { return false; }

    Ref<engine::Node> base() const { return _base.lock(); }
    /// Also links the marker to the first mesh at or above the object.
    void setBase(const Ref<engine::Node>& object);
    /// The base object's "uid" extra: null when it has none, "" when there is no base object.
    Value base_uid() const;

    std::uint32_t color() const { return _color; }
    /// Tints the text opaquely with the colour, and keeps the value as it is given.
    virtual void setColor(std::uint32_t color);
    QString text() const;
    void setText(const QString& text);
    const Ref<engine::TextSprite3D>& textSprite() const { return _textSprite; }
    const Ref<OriginMarker>& marker() const { return _marker; }
    engine::Vector3 textPosition() const;
    virtual void setTextPosition(const engine::Vector3& position);
    double textSize() const;
    /// The marker takes the size as its scale. A size given this way is the label's own from then on.
    void setTextSize(double size);
    /// A size that the label's view gives it, as to a label read without one, until it is given one of its own.
    bool isSizedByView() const { return _isSizedByView; }
    void setViewSize(double size);
    bool selected() const { return _selected; }
    void setSelected(bool selected);
    /// Label and marker together.
    void setVisible(bool visible);
    bool isOpened() const;
    virtual void setOpened(bool opened);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    const std::optional<engine::Vector3>& normal() const { return _normal; }
    void setNormal(const std::optional<engine::Vector3>& normal);

    Ref<LabelController> controller() const { return _controller.lock(); }

    /// Stored with the label; nothing here moves it.
    bool isMovable = false;
    /// Whether the label was open when it was stored.
    bool defaultOpened = false;
    /// Where the label is seen, for aiming its leader line; none until the controller sets it.
    Weak<engine::View> view;
    /// A panel that stands over the view, in the view's pixels: a text at its height ends where it begins.
    std::optional<QRectF> covered;

protected:
    void construct() override;
    void onDispose() override;

private:
    Weak<engine::Node> _base;
    Ref<engine::TextSprite3D> _textSprite;
    Ref<OriginMarker> _marker;
    std::uint32_t _color;
    double _lineHeight;
    QString _initialText;
    bool _selected = false;
    bool _isSizedByView = false;
    Weak<LabelController> _controller;
    std::optional<engine::Vector3> _normal;
};

/// The two label types share their leader line: one segment from the anchor to the edge of the text that faces it on
/// screen, at the anchor's height as far as the text reaches, so that it keeps off the letters; aimed again when the
/// label opens, when its text moves and when it or an ancestor moves, never per frame. Aiming also tells the text
/// where its view ends, which cuts a line too long for it.
class LeaderLabel3D : public Label3DBase {
public:
    using Label3DBase::Label3DBase;

    void setColor(std::uint32_t color) override;
    void setOpened(bool opened) override;
    void setTextPosition(const engine::Vector3& position) override;
    /// Which edge of the text the line ends at, after the last aiming.
    const Ref<engine::LineSet>& lineSet() const { return _lines; }
    /// The segment's end, in the label's space.
    engine::Vector3 lineEnd() const { return _end; }
    /// Cuts the text where the view ends and ends the line at the edge of the text that faces the anchor, as the
    /// label's view shows them now. Only a label that has a view and is visible is aimed.
    void aim();

protected:
    /// The colours of the segment's two ends for a label colour.
    virtual std::pair<Rgb, Rgb> lineColors(std::uint32_t color) const = 0;
    /// Where the line set and the text go.
    virtual Ref<engine::Node> lineHolder() = 0;
    void construct() override;
    void onDispose() override;

private:
    void redraw();

    Ref<engine::LineSet> _lines;
    engine::Vector3 _end;
};

/// Joins anchor and text with a line that starts dark and ends in the label's colour.
class GeostaticLabel3D : public LeaderLabel3D {
public:
    static inline const QString ID = "GEOSTATIC";

    using LeaderLabel3D::LeaderLabel3D;
    QString type() const override { return ID; }

    /// Adds the label to the container at the origin, with its text at the destiny when one is given.
    void attachTo(const Ref<engine::Node>& container, const engine::Vector3& origin,
                  const std::optional<engine::Vector3>& destiny = {});

protected:
    std::pair<Rgb, Rgb> lineColors(std::uint32_t color) const override;
    Ref<engine::Node> lineHolder() override { return ref(this); }
};

/// Holds its line and text in a static-mesh container, so that its text is never taken for a label's to drag.
class HoverLabel3D : public LeaderLabel3D {
public:
    static inline const QString ID = "HOVER";

    explicit HoverLabel3D(const QString& text, double lineHeight = DEFAULT_LINEHEIGHT,
                          std::uint32_t argbColor = 0xFFFFFFFF)
        : LeaderLabel3D(text, lineHeight, argbColor) {}
    QString type() const override { return ID; }
    const Ref<engine::StaticMeshContainer>& container() const { return _container; }

    void attachTo(const Ref<engine::Node>& container, const engine::Vector3& origin,
                  const std::optional<engine::Vector3>& destiny = {});

protected:
    std::pair<Rgb, Rgb> lineColors(std::uint32_t color) const override;
    Ref<engine::Node> lineHolder() override;
    void onDispose() override;

private:
    Ref<engine::StaticMeshContainer> _container;
};

} // namespace lm::animator
