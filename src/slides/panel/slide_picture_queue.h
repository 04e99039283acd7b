#pragma once

#include "platform/core/callback.h"
#include "platform/core/object.h"

#include <QImage>

#include <deque>

namespace lm::slides {

/// The pictures of the view that the slides panel turns into thumbnails: taken one at a time, in the order asked for.
/// A request runs with its thumbnail once the picture has arrived and keeps the queue to itself until its owner calls
/// `release` (by then the slide is stored); `takeNext` then goes on with the next request. A picture that never comes
/// is asked for again, so that no request waits for ever.
///
/// The panel owns it and disposes it with itself; requests still waiting then never run.
class SlidePictureQueue final : public Object {
public:
    enum class Source { View3D, Layer2D, Both };

    /// The picture scaled to cover a thumbnail, centred and cropped; a transparent thumbnail for no picture.
    static QImage thumbnail(const QImage& picture);

    Source source() const { return _source; }
    /// True makes it the source; false gives the 3D view back when it is the source, and otherwise does nothing.
    void choose(Source source, bool take);

    void request(Callback<QImage> run);
    /// The request that ran is done with the queue. Call `takeNext` once its steps are over.
    void release() { _isTaking = false; }
    /// Takes the next picture, unless one is being taken or dealt with.
    void takeNext();

private:
    void onDispose() override;
    void onPicture(const QImage& picture);

    std::deque<Callback<QImage>> _waiting;
    Source _source = Source::View3D;
    bool _isTaking = false;
    /// Tells a late picture, or a late timeout, from the one awaited.
    std::uint64_t _request = 0;
};

} // namespace lm::slides
