/*
 * Keeps a caption's first and last frame consistent as either is moved. Sums and differences of
 * frames are made in 64 bits and clamped back to int, so extreme values saturate instead of
 * overflowing. The frame setters change the fields first and then tell the listeners, whose
 * handler exists only once someone has subscribed.
 */
#include "animator/records/subtitle.h"

#include "platform/core/property_table.h"

namespace lm::animator {
namespace {

/// Stored frames may be anything: sums of them stay within the range of a frame.
int frameOf(std::int64_t frame) {
    return static_cast<int>(
        std::clamp<std::int64_t>(frame, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

// An end of 0 counts as not given: a start of 30 then yields 150. An end passed here is not
// explicit, so it still follows the start.
Subtitle::Subtitle(QString text, int frameStart, int frameEnd, Rgb color)
    : text(std::move(text)), _frameStart(frameStart),
      _frameEnd(frameEnd == 0 ? frameOf(std::int64_t(frameStart) + DEFAULT_LENGTH) : frameEnd), _color(color) {}

int Subtitle::length() const {
    return frameOf(std::int64_t(_frameEnd) - _frameStart);
}

void Subtitle::setFrameStart(int frame) {
    // Taken before the start changes, since length() reads both fields: moving 30 to 150 to a
    // start of 60 gives an end of 180.
    const std::int64_t oldLength = length();
    _frameStart = frame;
    if (!_hasExplicitEnd)
        _frameEnd = frameOf(frame + oldLength);
    inform("frameStart");
}

void Subtitle::setFrameEnd(int frame) {
    _hasExplicitEnd = true;
    // With a start of 100, an end of 110 becomes 115, while 115 passes unchanged.
    _frameEnd = std::int64_t(frame) - _frameStart < MINIMUM_FRAMES_LENGTH
                    ? frameOf(std::int64_t(_frameStart) + MINIMUM_FRAMES_LENGTH)
                    : frame;
    inform("frameEnd");
}

void Subtitle::moveToFrame(int frame) {
    const std::int64_t oldLength = length();
    _frameStart = frame;
    _frameEnd = frameOf(frame + oldLength);
    // Both fields are set by now, so a listener of either property sees the finished move.
    inform("frameEnd");
    inform("frameStart");
}

Ref<Subtitle> Subtitle::copy() const {
    auto copy = make<Subtitle>(text, _frameStart, _frameEnd, _color);
    // The constructor replaces an end of 0, so the end is put again: -50 to 0 would otherwise be
    // copied as -50 to 70.
    copy->_frameEnd = _frameEnd;
    copy->_hasExplicitEnd = _hasExplicitEnd;
    return copy;
}

void Subtitle::addListener(const Weak<Object>& listener, const QString& forProperty, const QString& applyVariable) {
    if (!_listeners)
        _listeners.emplace(Weak<Object>(this));
    _listeners->addListener(listener, forProperty, applyVariable);
}

void Subtitle::removeListener(const Weak<Object>& listener, const QString& forProperty) {
    if (_listeners)
        _listeners->removeListener(listener, forProperty);
}

void Subtitle::destroy() {
    _listeners.reset();
}

void Subtitle::inform(const QString& property) {
    if (_listeners)
        _listeners->informListeners(property);
}

QString Subtitle::toString() const {
    return QString("Subtitle frameStart:%1 frameEnd:%2").arg(_frameStart).arg(_frameEnd);
}

const PropertyTable& Subtitle::properties() const {
    static const PropertyTable table{Object::properties(),
                                     {
                                         property("text", &Subtitle::text),
                                         property("frameStart", &Subtitle::frameStart, &Subtitle::setFrameStart),
                                         property("frameEnd", &Subtitle::frameEnd, &Subtitle::setFrameEnd),
                                         property("color", &Subtitle::color, &Subtitle::setColor),
                                     }};
    return table;
}

} // namespace lm::animator
