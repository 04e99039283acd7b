/*
 * Keeps a grid of one-byte marks over a framebuffer, one for each 16-pixel square, and turns the
 * marks back into rectangles. Rectangles to mark come in counted from the top and are flipped, so
 * the grid and everything read from it count rows from the bottom. `rectangles()` and `clip()`
 * give the marked runs exactly, while `blocks()` trades exactness for few boxes. The area that
 * painting marks is a per-thread pointer, which `Recording` objects set and put back.
 */
#include "platform/runtime/painted_area.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace lm::runtime {
namespace {

thread_local PaintedArea* current = nullptr;

// Rounds up, so that a partly filled square at the edge still counts: 100 pixels need (100 + 15) /
// 16 = 7 squares. A negative size, as an unset `QSize` has, gives none.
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
    // Comparisons with NaN are false and casting it to int is undefined, so it has to be caught
    // before the range test and `square`.
    if (std::isnan(left) || std::isnan(right) || std::isnan(low) || std::isnan(high))
        return addAll();
    // Clamps while the value is still a double, so that a huge coordinate cannot overflow the int.
    const auto square = [](double pixel, int count) {
        return static_cast<int>(std::clamp(std::floor(pixel / Square), 0.0, double(count - 1)));
    };
    if (right < 0 || high < 0 || left >= _size.width() || low >= _size.height())
        return;
    // In a target 100 pixels high, a rectangle from 10 to 20 below the top has `low` 78 and `high`
    // 92, which marks rows 4 and 5.
    const int firstColumn = square(left, _columns), lastColumn = square(right, _columns);
    const int firstRow = square(low, _rows), lastRow = square(high, _rows);
    for (int row = firstRow; row <= lastRow; ++row)
        std::fill_n(_marks.begin() + static_cast<std::ptrdiff_t>(row) * _columns + firstColumn,
                    lastColumn - firstColumn + 1, std::uint8_t(1));
}

void PaintedArea::add(const PaintedArea& other) {
    // Marks of another size lie on another grid and cannot be carried over, so everything counts
    // as painted.
    if (other._size != _size)
        return addAll();
    for (std::size_t index = 0; index < _marks.size(); ++index)
        _marks[index] |= other._marks[index];
}

double PaintedArea::coverage() const {
    return _marks.empty() ? 0 : double(std::ranges::count(_marks, std::uint8_t(1))) / double(_marks.size());
}

// Flood-fills the marks into patches, takes the bounds of each, and merges boxes until none
// overlap and at most `most` are left.
std::vector<QRect> PaintedArea::blocks(std::size_t most) const {
    // The bounds of each patch of touching squares, in squares.
    std::vector<QRect> boxes;
    std::vector<std::uint8_t> seen(_marks.size(), 0);
    std::vector<QPoint> pending;
    for (int row = 0; row < _rows; ++row) {
        for (int column = 0; column < _columns; ++column) {
            const auto at = [&](int x, int y) { return static_cast<std::size_t>(y) * _columns + x; };
            if (!isMarked(column, row) || seen[at(column, row)])
                continue;
            QRect box(column, row, 1, 1);
            seen[at(column, row)] = 1;
            pending.push_back({column, row});
            while (!pending.empty()) {
                const QPoint square = pending.back();
                pending.pop_back();
                box |= QRect(square, QSize(1, 1));
                // Diagonal neighbours belong to the patch too. A square is noted as seen when it
                // is pushed, so it is pushed only once.
                for (int y = std::max(square.y() - 1, 0); y <= std::min(square.y() + 1, _rows - 1); ++y)
                    for (int x = std::max(square.x() - 1, 0); x <= std::min(square.x() + 1, _columns - 1); ++x)
                        if (isMarked(x, y) && !std::exchange(seen[at(x, y)], 1))
                            pending.push_back({x, y});
            }
            boxes.push_back(box);
        }
    }
    // So many patches are merged by their bounds alone, which costs less than weighing every pair.
    constexpr std::size_t ManyPatches = 128;
    if (boxes.size() > ManyPatches) {
        const QRect all = std::accumulate(boxes.begin(), boxes.end(), QRect(), std::bit_or<>());
        boxes = {all};
    }
    // Boxes that overlap become one, and then the two that waste least together, until few enough are left.
    const auto area = [](const QRect& box) { return qint64(box.width()) * box.height(); };
    // Counts the squares a merged box would cover needlessly: two single squares with one between
    // them give 3 - 1 - 1 = 1. Boxes that do not overlap never give less than 0, so -1 puts
    // overlapping pairs first and ends the search at once.
    const auto waste = [&](const QRect& a, const QRect& b) {
        return a.intersects(b) ? -1 : area(a | b) - area(a) - area(b);
    };
    while (boxes.size() > 1) {
        std::size_t first = 0, second = 0;
        qint64 least = std::numeric_limits<qint64>::max();
        for (std::size_t i = 0; i < boxes.size() && least >= 0; ++i)
            for (std::size_t j = i + 1; j < boxes.size() && least >= 0; ++j)
                if (const qint64 wasted = waste(boxes[i], boxes[j]); wasted < least)
                    least = wasted, first = i, second = j;
        // Overlapping boxes are merged even when there are few enough. A `most` of 0 is taken as
        // 1.
        if (least >= 0 && boxes.size() <= std::max<std::size_t>(most, 1))
            break;
        // The larger box may now overlap others, hence the new search each round. `second` is
        // above `first`, so erasing it leaves `first` in place.
        boxes[first] |= boxes[second];
        boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(second));
    }
    // Squares at the edge can reach past the target: 7 squares span 112 pixels, which are cut to
    // 100.
    for (QRect& box : boxes)
        box = QRect(box.topLeft() * Square, box.size() * Square) & QRect({}, _size);
    return boxes;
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
            // The square at `end` is unmarked or beyond the last column, so the loop's own
            // increment may step over it.
            column = end;
        }
    }
}

// Remembers the area set before, so recordings can be nested as long as they end in reverse order.
PaintedArea::Recording::Recording(PaintedArea* area) : _outer(std::exchange(current, area)) {}

PaintedArea::Recording::~Recording() {
    current = _outer;
}

PaintedArea* PaintedArea::recording() {
    return current;
}

} // namespace lm::runtime
