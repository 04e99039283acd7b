#include "platform/runtime/mapped_image.h"

#include <cstring>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace lm::runtime {
namespace {

#if defined(__linux__)
/// The mapping's length is kept in front of the pixels, where the image's cleanup finds it.
constexpr std::size_t Header = 64;

void unmap(void* mapping) {
    std::size_t length = 0;
    std::memcpy(&length, mapping, sizeof length);
    munmap(mapping, length);
}
#endif

} // namespace

QImage MappedImage::make(QSize size, QImage::Format format) {
    if (size.isEmpty() || format == QImage::Format_Invalid)
        return {};
#if defined(__linux__)
    const int depth = QImage::toPixelFormat(format).bitsPerPixel();
    // Rows of whole 32-bit words, as the heap's images have them.
    const qsizetype bytesPerLine = ((qsizetype(size.width()) * depth + 31) / 32) * 4;
    const std::size_t length = Header + std::size_t(bytesPerLine) * std::size_t(size.height());
    void* mapping = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        return QImage(size, format);
    std::memcpy(mapping, &length, sizeof length);
    return QImage(static_cast<uchar*>(mapping) + Header, size.width(), size.height(), bytesPerLine, format, &unmap,
                  mapping);
#else
    return QImage(size, format);
#endif
}

QImage MappedImage::reuse(QImage& kept, QSize size, QImage::Format format) {
    QImage taken = std::exchange(kept, QImage());
    if (!taken.isNull() && taken.isDetached() && taken.size() == size && taken.format() == format)
        return taken;
    // The kept pixels go first, when this was their last copy.
    taken = QImage();
    return make(size, format);
}

QImage MappedImage::copy(const QImage& image, const QRect& area) {
    if (image.depth() % 8 != 0)
        return image.copy(area);
    QImage result = make(area.size(), image.format());
    if (result.isNull())
        return result;
    const QRect part = area.intersected(image.rect());
    if (part != area)
        result.fill(0);
    const qsizetype from = qsizetype(part.x()) * image.depth() / 8;
    const qsizetype to = qsizetype(part.x() - area.x()) * image.depth() / 8;
    const std::size_t rowBytes = std::size_t(part.width()) * std::size_t(image.depth() / 8);
    for (int row = 0; row < part.height(); ++row)
        std::memcpy(result.scanLine(part.y() - area.y() + row) + to, image.constScanLine(part.y() + row) + from,
                    rowBytes);
    result.setDevicePixelRatio(image.devicePixelRatio());
    result.setColorTable(image.colorTable());
    return result;
}

} // namespace lm::runtime
