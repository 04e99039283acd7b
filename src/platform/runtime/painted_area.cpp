#include "platform/runtime/painted_area.h"

#include <algorithm>
#include <cmath>

namespace lm::runtime {
namespace {

thread_local PaintedArea* current = nullptr;

int squaresFor(int pixels) {
    return (std::max(pixels, 0) + PaintedArea::Square - 1) / PaintedArea::Square;
}

} // namespace

PaintedArea::PaintedArea(QSize pixelSize)
    : _size(pixelSize), _columns(squaresFor(pixelSize.width())), _rows(squaresFor(pixelSize.height())),
      _marks(static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows), 0) {}

bool PaintedArea::isEmpty() const {
    return std::ranges::find(_marks, std::uint8_t(1)) == _marks.end();
}

void PaintedArea::addAll() {
    std::ranges::fill(_marks, std::uint8_t(1));
}

void PaintedArea::add(const QRectF& pixels) {
    if (_marks.empty())
        return;
    const double left = pixels.left() - 2, right = pixels.right() + 2;
    // From the bottom, as the framebuffer counts.
    const double low = _size.height() - pixels.bottom() - 2, high = _size.height() - pixels.top() + 2;
    if (std::isnan(left) || std::isnan(right) || std::isnan(low) || std::isnan(high))
        return addAll();
    const auto square = [](double pixel, int count) {
        return static_cast<int>(std::clamp(std::floor(pixel / Square), 0.0, double(count - 1)));
    };
    if (right < 0 || high < 0 || left >= _size.width() || low >= _size.height())
        return;
    const int firstColumn = square(left, _columns), lastColumn = square(right, _columns);
    const int firstRow = square(low, _rows), lastRow = square(high, _rows);
    for (int row = firstRow; row <= lastRow; ++row)
        std::fill_n(_marks.begin() + static_cast<std::ptrdiff_t>(row) * _columns + firstColumn,
                    lastColumn - firstColumn + 1, std::uint8_t(1));
}

std::vector<QRect> PaintedArea::rectangles() const {
    std::vector<QRect> result;
    clip(QRect({}, _size), result);
    return result;
}

void PaintedArea::clip(const QRect& rectangle, std::vector<QRect>& into) const {
    const QRect within = rectangle & QRect({}, _size);
    if (within.isEmpty())
        return;
    const int firstRow = within.top() / Square, lastRow = within.bottom() / Square;
    const int firstColumn = within.left() / Square, lastColumn = within.right() / Square;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            if (!isMarked(column, row))
                continue;
            int end = column + 1;
            while (end <= lastColumn && isMarked(end, row))
                ++end;
            into.push_back(
                QRect(QPoint(column * Square, row * Square), QPoint(end * Square - 1, row * Square + Square - 1)) &
                within);
            column = end;
        }
    }
}

PaintedArea::Recording::Recording(PaintedArea* area) : _outer(std::exchange(current, area)) {}

PaintedArea::Recording::~Recording() {
    current = _outer;
}

PaintedArea* PaintedArea::recording() {
    return current;
}

} // namespace lm::runtime
