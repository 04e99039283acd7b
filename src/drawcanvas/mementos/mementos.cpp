/*
 * Turns saved canvas, brush and pointer states into plain `Value` forms and reads some of them
 * back. The small readers at the top keep non-finite numbers out, by a fallback or an unset
 * result, and the memento readers build on them. Brush settings are restored key by key over the
 * current values, whereas a canvas memento is taken whole or refused.
 */
#include "drawcanvas/mementos/mementos.h"

#include <algorithm>

namespace lm::drawcanvas {

std::uint32_t colorFrom(const Value& value, std::uint32_t fallback) {
    const double number = value.toNumber();
    if (!std::isfinite(number) || number < 0)
        return fallback;
    // The remainder keeps the low 24 bits, so 0x1FF0000 becomes 0xFF0000. It comes before the cast
    // because converting a double beyond the integer's range is undefined.
    return static_cast<std::uint32_t>(std::fmod(std::floor(number), 16777216.0));
}

std::optional<QPointF> pointFrom(const Value& value) {
    const double x = value["x"].toNumber(), y = value["y"].toNumber();
    if (!std::isfinite(x) || !std::isfinite(y))
        return {};
    return QPointF(x, y);
}

Millis millisFrom(const Value& value) {
    const double number = value.toNumber();
    // Rounds down before capping: 12.9 gives 12 and 5e9 gives 4294967295, but infinity gives 0,
    // not the cap.
    return Millis(std::isfinite(number) && number >= 0 ? std::min(std::floor(number), 4294967295.0) : 0);
}

Value pointValue(QPointF point) {
    return Value::map({{"x", point.x()}, {"y", point.y()}});
}

Value rectValue(const QRectF& rect) {
    Value form = Value::map({{"x", rect.x()}, {"y", rect.y()}, {"width", rect.width()}, {"height", rect.height()}});
    // `rectFrom` reads just the four numbers and does not check this alias.
    form.asMap()->alias = "Rectangle";
    return form;
}

std::optional<QRectF> rectFrom(const Value& value) {
    if (value.isNull())
        return {};
    const double x = value["x"].toNumber(), y = value["y"].toNumber();
    const double width = value["width"].toNumber(), height = value["height"].toNumber();
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(width) || !std::isfinite(height))
        return {};
    return QRectF(x, y, width, height);
}

Value BrushSettings::toObject() const {
    return Value::map({{"size", size},
                       {"color", double(color)},
                       {"alpha", alpha},
                       {"blendMode", blendMode.isEmpty() ? Value(nullptr) : Value(blendMode)}});
}

Value BrushSettings::toStoredObject() const {
    Value form = toObject();
    form.set("sizeFactor", sizeFactor);
    return form;
}

void BrushSettings::restoreFromObject(const Value& form) {
    size = finiteOr(form["size"], size);
    color = colorFrom(form["color"], color);
    // `clamp` would let NaN through, so an unset alpha falls back to 1; a stored 1.5 also ends as
    // 1.
    alpha = std::clamp(finiteOr(form["alpha"], std::isfinite(alpha) ? alpha : 1), 0.0, 1.0);
    const QString mode = form["blendMode"].toString();
    // Other text, or the null that `toObject` writes for an empty mode, leaves the current mode in
    // place.
    if (mode == "erase" || mode == "normal")
        blendMode = mode;
}

QString BrushSettings::toString() const {
    return QString("BrushSettings>> size:%1, color:#%2, alpha:%3, blendMode:%4")
        .arg(size)
        .arg(color, 0, 16)
        .arg(alpha, 0, 'f', 2)
        .arg(blendMode);
}

// Fields are copied by hand, so a new one must be added here too or the copy keeps its default.
Ref<BrushSettings> BrushSettings::copy() const {
    auto other = make<BrushSettings>();
    other->size = size;
    other->color = color;
    other->blendMode = blendMode;
    other->alpha = alpha;
    other->sizeFactor = sizeFactor;
    return other;
}

Value CanvasMemento::toValue() const {
    auto states = std::make_shared<ValueList>();
    if (renderStates)
        renderStates->forEach([&](const RenderState& state) { states->items.push_back(state.toValue()); });
    // Unset states become null and an empty list stays a list, so `fromValue` can tell the two
    // apart.
    Value form = Value::map({{"bitmapData", nullptr},
                             {"bounds", rectValue(bounds)},
                             {"renderStates", renderStates ? Value(states) : Value(nullptr)}});
    form.asMap()->alias = "CanvasMemento";
    return form;
}

Ref<CanvasMemento> CanvasMemento::fromValue(const Value& form) {
    if (!form.isMap() && !form.asObject())
        return nullptr;
    auto memento = make<CanvasMemento>();
    // Unreadable bounds do not refuse the form; they become an empty rectangle.
    memento->bounds = rectFrom(form["bounds"]).value_or(QRectF());
    if (const auto states = form["renderStates"].asList()) {
        // Checked before the loop, so an oversized list is refused without reading a state.
        if (states->items.size() > MaxStates)
            return nullptr;
        RenderStateList list;
        for (const auto& item : states->items) {
            auto state = RenderState::fromValue(item);
            if (!state)
                return nullptr;
            list.push_back(std::move(*state));
        }
        // Reached only once every state has been read; one bad state refuses the whole memento.
        memento->renderStates = std::move(list);
    }
    return memento;
}

void CanvasMemento::onDispose() {
    // `QImage` shares its pixels, so they are freed here only if no other copy holds them.
    bitmapData = QImage();
    bounds = QRectF();
    renderStates.reset();
    IMemento::onDispose();
}

Value MouseMemento::toObject() const {
    return Value::map(
        {{"x", x}, {"y", y}, {"color", double(color)}, {"size", size}, {"brushPointerVisible", brushPointerVisible}});
}

} // namespace lm::drawcanvas
