#pragma once

#include <QRect>
#include <QSize>

#include <cstdint>
#include <vector>

namespace lm::runtime {

/// Where the 2D layers of a frame painted, in squares of a few pixels: in a target that keeps its pixels, the next
/// frame need put back under them only that much of the picture beneath. It counts in the framebuffer's pixels from
/// the lower left corner, as OpenGL does, and takes what is marked in a painter's pixels from the upper left.
class PaintedArea {
public:
    /// The side of a square in pixels.
    static constexpr int Square = 16;

    PaintedArea() = default;
    explicit PaintedArea(QSize pixelSize);

    QSize pixelSize() const { return _size; }
    bool isEmpty() const;
    /// Marks every square that the rectangle touches, and those within two pixels of it for smoothed and rounded edges;
    /// in pixels from the upper left. What is not a number marks all.
    void add(const QRectF& pixels);
    void addAll();
    /// Marks all that the other area of the same size marks.
    void add(const PaintedArea& other);
    /// The marked squares, each run of them along a row one rectangle, within the target.
    std::vector<QRect> rectangles() const;
    /// At most that many rectangles that together cover every marked square, with as little else as the count allows:
    /// what a drawing limited to rectangles has to cover. Each lies within the target.
    std::vector<QRect> blocks(std::size_t most) const;
    /// The share of the target that the marked squares cover, from 0 to 1.
    double coverage() const;
    /// Adds to `into` the parts of the rectangle that lie in marked squares.
    void clip(const QRect& rectangle, std::vector<QRect>& into) const;

    /// Has the display objects painted while it lives mark their area in `area`, or nothing where that is null.
    class Recording {
    public:
        explicit Recording(PaintedArea* area);
        ~Recording();
        Recording(const Recording&) = delete;
        Recording& operator=(const Recording&) = delete;

    private:
        PaintedArea* _outer;
    };
    /// The area that painting marks now, if any.
    static PaintedArea* recording();

private:
    bool isMarked(int column, int row) const {
        return _marks[static_cast<std::size_t>(row) * static_cast<std::size_t>(_columns) +
                      static_cast<std::size_t>(column)] != 0;
    }

    QSize _size;
    int _columns = 0;
    int _rows = 0;
    std::vector<std::uint8_t> _marks;
};

/// What a target that keeps its pixels between frames holds of the last one painted into it.
struct KeptFrame {
    QSize pixelSize;
    double pixelRatio = 0;
    unsigned framebuffer = 0;
    /// The bottom layer's picture beneath it, by the name that layer gives it; 0 where none can be put back.
    std::uint64_t picture = 0;
    /// What the layers above that picture painted over it.
    PaintedArea painted;
};

} // namespace lm::runtime
