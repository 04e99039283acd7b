/*
 * Takes pictures for the panel one at a time and hands each, shrunk to a thumbnail, to the
 * callback at the front. Each attempt has a number, and answers bearing an older one are ignored.
 * The panel's callbacks release the queue and call takeNext() once their slide is stored.
 */
#include "slides/panel/slide_picture_queue.h"

#include "foundation/util/bitmap_util.h"
#include "shell/stage/gpu_stage_handler.h"
#include "shell/stage/screenshot.h"
#include "slides/panel/slides_list_panel.h"

namespace lm::slides {

namespace {

constexpr Millis PictureTimeout = 2s;

} // namespace

// A missing or empty picture becomes a transparent image of full thumbnail size, so callbacks
// never get a null image.
QImage SlidePictureQueue::thumbnail(const QImage& picture) {
    const QRectF area(0, 0, SlidesListPanel::ThumbnailWidth, SlidesListPanel::ThumbnailHeight);
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0) {
        QImage empty(static_cast<int>(area.width()), static_cast<int>(area.height()),
                     QImage::Format_ARGB32_Premultiplied);
        empty.fill(Qt::transparent);
        return empty;
    }
    return ImageUtil::fit(picture, area);
}

// Giving up a source counts only while it is the chosen one: after Layer2D and then Both, dropping
// Layer2D leaves Both.
void SlidePictureQueue::choose(Source source, bool take) {
    if (take)
        _source = source;
    else if (_source == source)
        _source = Source::View3D;
}

void SlidePictureQueue::request(Callback<QImage> run) {
    _waiting.push_back(std::move(run));
    takeNext();
}

void SlidePictureQueue::takeNext() {
    if (_isTaking || _waiting.empty() || isDisposed())
        return;
    _isTaking = true;
    const auto id = ++_request;
    const Callback<Screenshot::Picture> arrived{this, [this, id](const Screenshot::Picture& picture) {
                                                    if (id == _request)
                                                        onPicture(picture.bitmap);
                                                }};
    if (!GpuStageHandler::IS_READY()) {
        // Nothing to take a picture of: the slide gets an empty thumbnail at the next turn.
        after(1ms, [this, id] {
            if (id == _request)
                onPicture({});
        });
        return;
    }
    // The request is still at the front, so a timeout tries it again under a new number.
    after(PictureTimeout, [this, id] {
        if (id != _request || !_isTaking)
            return;
        _isTaking = false;
        takeNext();
    });
    switch (_source) {
    case Source::Layer2D: Screenshot::takePictureFrom2D({}, arrived, Screenshot::BITMAPDATA, false); break;
    case Source::Both: Screenshot::takePicture({}, arrived, Screenshot::BITMAPDATA, false); break;
    case Source::View3D: Screenshot::takePictureFrom3D({}, arrived, Screenshot::BITMAPDATA, false); break;
    }
}

void SlidePictureQueue::onPicture(const QImage& picture) {
    // Makes the pending timeout and any second answer stale.
    ++_request;
    if (_waiting.empty()) {
        _isTaking = false;
        return;
    }
    // Taken out before it runs, since it may call takeNext() itself.
    const auto run = std::move(_waiting.front());
    _waiting.pop_front();
    run(thumbnail(picture));
}

void SlidePictureQueue::onDispose() {
    _waiting.clear();
    Object::onDispose();
}

} // namespace lm::slides
