#pragma once

#include <QImage>

namespace lm::runtime {

/// Images whose pixels lie in a mapping of their own, which goes back to the system as soon as the last copy of the
/// image lets go of it. For full-size pictures that come and go in bursts, such as captures of the window: from the
/// heap, each would stay with the process once some small block had come to lie in the space that it left.
///
/// Such an image is written in place like any other; only a copy that is changed while another holds the same pixels
/// gets pixels of the heap, as with every image.
struct MappedImage {
    MappedImage() = delete;

    /// Uninitialised pixels, as `QImage(size, format)` gives; a null image for an empty size.
    static QImage make(QSize size, QImage::Format format = QImage::Format_ARGB32_Premultiplied);
    /// Pixels to paint over for a picture that is made again and again, such as the frames of a window without a
    /// screen: those of `kept` when no other copy holds them any more and it has that size and format, so that no new
    /// mapping's pages are faulted in at every picture; new ones otherwise. Uninitialised either way, and `kept` is
    /// left null: store the finished picture there again.
    static QImage reuse(QImage& kept, QSize size, QImage::Format format = QImage::Format_ARGB32_Premultiplied);
    /// That part of an image, in its format, as `QImage::copy` makes it: zero where it lies outside the image.
    static QImage copy(const QImage& image, const QRect& area);
};

} // namespace lm::runtime
