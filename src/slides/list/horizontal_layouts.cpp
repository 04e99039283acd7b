#include "slides/list/horizontal_layouts.h"

#include "foundation/tween/tween_util.h"
#include "platform/core/numbers.h"
#include "platform/kit/lists/list_row.h"

namespace lm::slides {

namespace {

double verticalPlace(VAlign align, double top, double room, double height) {
    switch (align) {
    case VAlign::Bottom: return top + room - height;
    case VAlign::Middle: return top + (room - height) / 2;
    default: return top;
    }
}

double horizontalOffset(HAlign align, double spare) {
    if (spare <= 0)
        return 0;
    switch (align) {
    case HAlign::Right: return spare;
    case HAlign::Center: return spare / 2;
    default: return 0;
    }
}

/// The x of every item, gaps as given, and the content's size.
struct Row {
    std::vector<double> xs;
    double width = 0;
    double height = 0;
};

template <class GapAfter>
Row lineUp(std::span<const QSizeF> sizes, const Insets& padding, double gap, GapAfter gapAfter) {
    Row row;
    double x = padding.left;
    for (std::size_t index = 0; index < sizes.size(); ++index) {
        row.xs.push_back(x);
        x += sizes[index].width() + gapAfter(static_cast<int>(index));
        row.height = std::max(row.height, sizes[index].height());
    }
    row.width = (sizes.empty() ? x : x - gap) + padding.right;
    row.height += padding.top + padding.bottom;
    return row;
}

} // namespace

std::optional<Direction> ExtendedHorizontalLayout::justifiedDirection() const {
    return verticalAlign() == VAlign::Justify ? std::optional(Direction::Vertical) : std::nullopt;
}

FlowLayout::Arrangement ExtendedHorizontalLayout::arrange(std::span<const QSizeF> sizes,
                                                          const kit::SizeBounds& bounds) {
    const int count = static_cast<int>(sizes.size());
    const auto gapAfter = [&](int index) {
        if (index == 0 && isSet(_firstGap))
            return _firstGap;
        if (index > 0 && index == count - 2 && isSet(_lastGap))
            return _lastGap;
        return _gap;
    };
    const Row row = lineUp(sizes, padding(), _gap, gapAfter);
    const QSizeF view = bounds.resolve({row.width, row.height});
    const auto snap = [this](double value) { return _snapToPixels ? roundHalfUp(value) : value; };
    const double offset = snap(horizontalOffset(horizontalAlign(), view.width() - row.width));
    const double room = view.height() - padding().top - padding().bottom;

    Arrangement arrangement{{}, {row.width, verticalAlign() == VAlign::Justify ? view.height() : row.height}};
    for (int index = 0; index < count; ++index) {
        QSizeF size = sizes[index];
        if (verticalAlign() == VAlign::Justify)
            size.setHeight(room);
        const double y = verticalPlace(verticalAlign(), padding().top, room, size.height());
        arrangement.places.emplace_back(QPointF(snap(row.xs[index]) + offset, snap(y)), size);
    }
    _result = Result{arrangement.contentSize, view};
    return arrangement;
}

void SmoothHorizontalLayout::insertItemOrgPosition(Ref<Object> data, std::optional<QPointF> dropPoint) {
    _draggedData = std::move(data);
    _dropPoint = dropPoint;
}

std::optional<Direction> SmoothHorizontalLayout::justifiedDirection() const {
    return verticalAlign() == VAlign::Justify ? std::optional(Direction::Vertical) : std::nullopt;
}

FlowLayout::Arrangement SmoothHorizontalLayout::arrange(std::span<const QSizeF> sizes, const kit::SizeBounds& bounds) {
    const Row row = lineUp(sizes, padding(), _gap, [this](int) { return _gap; });
    const QSizeF view = bounds.resolve({row.width, row.height});
    const double offset = horizontalOffset(horizontalAlign(), view.width() - row.width);
    const double room = view.height() - padding().top - padding().bottom;
    Arrangement arrangement{{}, {row.width, verticalAlign() == VAlign::Justify ? view.height() : row.height}};
    for (std::size_t index = 0; index < sizes.size(); ++index) {
        QSizeF size = sizes[index];
        if (verticalAlign() == VAlign::Justify)
            size.setHeight(room);
        arrangement.places.emplace_back(
            QPointF(row.xs[index] + offset, verticalPlace(verticalAlign(), padding().top, room, size.height())), size);
    }
    return arrangement;
}

void SmoothHorizontalLayout::placeItem(DisplayObject& item, const QRectF& place) {
    if (!_tweenAnimations) {
        FlowLayout::placeItem(item, place);
        return;
    }
    if (justifiedDirection() == Direction::Vertical)
        item.setHeight(place.height());
    const auto* row = dynamic_cast<const kit::ListRow*>(&item);
    const bool isDropped = _dropPoint && _draggedData && row && row->data() == _draggedData;
    if (auto* parent = item.parent()) {
        parent->setChildIndex(ref(&item), parent->numChildren() - 1);
        if (isDropped) {
            item.setPosition(parent->globalToLocal(*_dropPoint));
            newItemPosition = parent->localToGlobal(place.topLeft());
        }
    }
    TweenUtil::moveTo(ref(&item), place.x(), place.y(), GlideSeconds);
}

} // namespace lm::slides
