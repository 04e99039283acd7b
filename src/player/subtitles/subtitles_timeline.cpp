/*
 * Places a lesson's subtitles as items along a strip and translates between frames, pixels and
 * neighbours for them. Loading, creating and deleting work on two lists side by side: the items on
 * the track and the list of records shared with the caller. The current subtitle goes either to
 * the caption or, with the prompt open, to the selection. Sliding up and down runs through one
 * tween, whose end settles the stacking order. The lesson's length and the live track are global,
 * so the playhead line can find its place without a pointer to the track.
 */
#include "player/subtitles/subtitles_timeline.h"

#include "foundation/globals/globals.h"
#include "foundation/tween/tween_util.h"
#include "foundation/util/texture_manager.h"
#include "platform/display/animation/transitions.h"
#include "player/subtitles/subtitle_editor.h"
#include "player/subtitles/subtitle_item.h"
#include "player/subtitles/subtitles_renderer.h"

namespace lm::player {

using animator::Subtitle;

namespace {

Global<int> lessonFrames;
Global<Weak<SubtitlesTimeline>> liveTrack;

} // namespace

int SubtitlesTimeline::totalFrames() {
    return *lessonFrames;
}

// Stores the number and nothing more: subtitles already loaded are cut to a length when
// `setSubtitles` runs, so the length belongs before it.
void SubtitlesTimeline::setTotalFrames(int frames) {
    lessonFrames = frames;
}

SubtitlesTimeline* SubtitlesTimeline::instance() {
    return (*liveTrack).get();
}

// Stands one strip height up, where the raised track is, and starts invisible; `onMoved` shows it
// once the track has arrived. It takes no touches, so it does not block the items below it.
PlayheadLine::PlayheadLine() : display::Quad(1 * uiScale(), SubtitlesTimeline::StripHeight * uiScale(), 0xAF0000) {
    setY(-SubtitlesTimeline::StripHeight * uiScale());
    setVisible(false);
    setTouchable(false);
}

// The frame is kept even without a live track, but x is then left alone. The line does not follow
// a later change of width or length by itself: it has to be given its frame again.
void PlayheadLine::setFrame(int frame) {
    _frame = frame;
    if (const auto track = SubtitlesTimeline::instance())
        setX(track->timelineXPosition() + track->frameToPixel(frame));
}

// The shadow is added first and so lies behind the strip. The strip's width of 100 holds until
// `setWidth`. The newest track becomes the live one, replacing an earlier one.
SubtitlesTimeline::SubtitlesTimeline(Weak<IRecorderTimeline> recorder)
    : _textures(make<TextureManager>()), _recorder(std::move(recorder)) {
    _shadow = addChild(_textures->getScale3Image("subtitleTimelineBackground", 4 * uiScale(), 12 * uiScale()));
    _shadow->setY(std::floor(-6 * uiScale()));
    _shadow->setTouchable(false);
    _strip = addChild(make<display::Quad>(100, StripHeight * uiScale(), 0xEAEAEA));
    liveTrack = Weak<SubtitlesTimeline>(this);
}

double SubtitlesTimeline::timelineXPosition() const {
    const auto recorder = _recorder.get();
    return recorder ? recorder->timelineXPosition() : 0;
}

double SubtitlesTimeline::timelineWidth() const {
    const auto recorder = _recorder.get();
    return recorder ? recorder->timelineWidth() : 0;
}

// Measured from the start of the timeline, so callers add `timelineXPosition`. With 300 frames on
// 600 pixels, frame 75 gives 150. The cast keeps the division from being cut to a whole number,
// and a lesson without frames gives 0 rather than a division by zero.
int SubtitlesTimeline::frameToPixel(int frame) const {
    return totalFrames() == 0 ? 0 : roundToInt(double(frame) / totalFrames() * timelineWidth());
}

// The inverse of `frameToPixel`: pixel 150 of 600 gives frame 75 of 300. Nothing is clamped, so a
// pixel beyond the track gives a frame beyond the lesson.
int SubtitlesTimeline::pixelToFrame(double pixel) const {
    const double width = timelineWidth();
    return width == 0 ? 0 : roundToInt(pixel / width * totalFrames());
}

// Compares addresses, not contents: two subtitles with the same text and frames remain different
// ones. Returns -1 for a record that has no item.
int SubtitlesTimeline::indexOf(const Subtitle& subtitle) const {
    const auto found = std::ranges::find_if(_items, [&](const auto& item) { return item->model().get() == &subtitle; });
    return found == _items.end() ? -1 : int(found - _items.begin());
}

SubtitleItem* SubtitlesTimeline::itemOf(const Subtitle* subtitle) const {
    const int index = subtitle ? indexOf(*subtitle) : -1;
    return index < 0 ? nullptr : _items[index].get();
}

// With neighbours at 0 to 50 and 100 to 150, the subtitle between them may reach from 51 to 99.
// The first, the last and an unknown subtitle get the lesson's own end on the open side.
int SubtitlesTimeline::getLeftFrameLimit(const Subtitle& subtitle) const {
    const int index = indexOf(subtitle);
    return index > 0 ? _items[index - 1]->model()->frameEnd() + 1 : 0;
}

int SubtitlesTimeline::getRightFrameLimit(const Subtitle& subtitle) const {
    const int index = indexOf(subtitle);
    return index >= 0 && index + 1 < int(_items.size()) ? _items[index + 1]->model()->frameStart() - 1 : totalFrames();
}

// In the bar's coordinates, unlike `frameToPixel`, since the timeline's x is added.
int SubtitlesTimeline::getLeftPixelLimit(const Subtitle& subtitle) const {
    const int index = indexOf(subtitle);
    const int x = toInt(timelineXPosition());
    return index > 0 ? x + frameToPixel(_items[index - 1]->model()->frameEnd()) : x;
}

int SubtitlesTimeline::getRightPixelLimit(const Subtitle& subtitle) const {
    const int index = indexOf(subtitle);
    const int x = toInt(timelineXPosition());
    return index >= 0 && index + 1 < int(_items.size()) ? x + frameToPixel(_items[index + 1]->model()->frameStart())
                                                        : x + toInt(timelineWidth());
}

std::optional<Frame> SubtitlesTimeline::getInsertPosition(int frame) const {
    const int minimum = Subtitle::MINIMUM_FRAMES_LENGTH;
    // Moves the start back so that the shortest subtitle still fits before the end of the lesson.
    const int candidate = std::min(frame, totalFrames() - minimum);
    const int count = int(_items.size());
    if (count == 0)
        return Frame{candidate, 0};
    // Gap i lies before item i, and gap `count` after the last. Take a minimum of 30, 300 frames
    // and one subtitle from 100 to 200. Frame 90 falls in gap 0, where the start moves back to 100
    // - 30 = 70; frame 295 has already become 270 and goes into gap 1.
    for (int i = 0; i <= count; ++i) {
        const int left = i == 0 ? 0 : _items[i - 1]->model()->frameEnd();
        const int right = i == count ? totalFrames() : _items[i]->model()->frameStart();
        if (right > candidate && right - left >= minimum)
            return Frame{std::min(candidate, right - minimum), i};
    }
    return std::nullopt;
}

// Goes round the palette and starts over after the last colour. The index is not reset by a load,
// so a new list continues where the last one stopped.
Rgb SubtitlesTimeline::nextColor() {
    const Rgb color = COLORS[_colorIndex];
    _colorIndex = (_colorIndex + 1) % int(COLORS.size());
    return color;
}

// An item is handed the prompt as it is made, so `setEditor` belongs before loading or creating
// subtitles.
Ref<SubtitleItem> SubtitlesTimeline::makeItem(const Ref<Subtitle>& subtitle) {
    return make<SubtitleItem>(subtitle, _editor);
}

void SubtitlesTimeline::createSubtitleAt(int frame) {
    show();
    const auto slot = getInsertPosition(frame);
    if (!slot)
        return;
    // The colour is taken after the slot is found, so a refused subtitle uses none up.
    const auto subtitle = make<Subtitle>(QString(), slot->frame, 0, nextColor());
    const auto item = makeItem(subtitle);
    _items.insert(_items.begin() + slot->index, item);
    // The shared list gets the record at the same index as the item, held to the list's end should
    // it be shorter.
    _subtitles->insert(_subtitles->begin() + std::min<int>(slot->index, int(_subtitles->size())), subtitle);
    addChild(item);
    item->updateBounds();
    item->select();
    noteEdit();
}

// The list is new but the records are the live ones, so changing a record changes the track's
// subtitle.
SubtitleList SubtitlesTimeline::subtitles() const {
    SubtitleList list;
    for (const auto& item : _items)
        list.push_back(item->model());
    return list;
}

void SubtitlesTimeline::setSubtitles(std::shared_ptr<SubtitleList> subtitles) {
    _subtitles = subtitles ? std::move(subtitles) : std::make_shared<SubtitleList>();
    // The items are moved out before they are destroyed, so anything that asks the track meanwhile
    // finds it empty.
    for (const auto& item : std::exchange(_items, {}))
        item->destroy();
    _hasItems = true;
    auto& list = *_subtitles;
    std::erase(list, nullptr);
    // With subtitles at 0 to 100 and 90 to 150, the first is cut to end at 89. One that starts
    // exactly where the other ends is left as it is.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i + 1 < list.size() && list[i + 1]->frameStart() < list[i]->frameEnd())
            list[i]->setFrameEnd(list[i + 1]->frameStart() - 1);
        if (list[i]->frameEnd() > totalFrames())
            list[i]->setFrameEnd(totalFrames());
    }
    for (const auto& subtitle : list) {
        if (subtitle->color() == 0)
            subtitle->setColor(nextColor());
        _items.push_back(addChild(makeItem(subtitle)));
        if (y() == 0)
            show();
    }
    // Set before the playhead is applied again, so that a subtitle arriving through that call
    // finds the flag and puts a lowered caption in place without a glide.
    _openCaptionAtOnce = true;
    if (const auto recorder = _recorder.lock())
        recorder->setPlayHead(recorder->playHead());
}

void SubtitlesTimeline::setWidth(double width) {
    _shadow->setWidth(width);
    _strip->setWidth(width);
}

// An exact comparison, which works because `show` aims at the same expression; the two must change
// together. A track still gliding does not count as up.
bool SubtitlesTimeline::isUp() const {
    return y() == -StripHeight * uiScale();
}

void SubtitlesTimeline::ensureItems() {
    _hasItems = true;
}

void SubtitlesTimeline::show() {
    if (isUp())
        return;
    ensureItems();
    _isHidden = false;
    moveTo(-StripHeight * uiScale());
}

void SubtitlesTimeline::hide() {
    // Goes just above the bar's first child, behind the others, before it slides, so that it sinks
    // behind them.
    if (const auto bar = parent(); bar && bar->numChildren() > 1)
        bar->setChildIndex(ref(this), 1);
    _isHidden = true;
    if (const auto line = _framePointer.get())
        line->setVisible(false);
    moveTo(0);
}

// The earlier tween goes first, so that two never pull y in different directions.
void SubtitlesTimeline::moveTo(double y) {
    disposeAndClear(_moveTween);
    _moveTween =
        TweenUtil::moveTo(this, 0, y, 0.15, {this, &SubtitlesTimeline::onMoved}, 0ms, display::transitions::LINEAR);
}

void SubtitlesTimeline::onMoved() {
    if (_isHidden)
        return;
    const auto bar = parent();
    if (!bar)
        return;
    // The track comes to the front first and the line after it, or the track would cover the line.
    bar->setChildIndex(ref(this), bar->numChildren() - 1);
    if (const auto line = _framePointer.lock()) {
        if (line->parent() == bar)
            bar->setChildIndex(line, bar->numChildren() - 1);
        line->setVisible(true);
    }
}

void SubtitlesTimeline::setActualSubtitle(const Ref<Subtitle>& subtitle) {
    // Remembered even while an item is dragged, because `setIsEditable` hands it to the caption
    // later.
    _current = subtitle;
    const auto editor = _editor.lock();
    const auto caption = _caption.lock();
    if (editor && editor->isOpen()) {
        if (!_itemIsDragging) {
            activateSubTitle(subtitle.get());
            editor->setIsEnabled(itemOf(subtitle.get()) != nullptr);
            if (caption)
                caption->setActualSubtitle(nullptr);
        }
    } else if (caption) {
        caption->setActualSubtitle(subtitle);
        if (_openCaptionAtOnce && caption->y() > 0)
            caption->setY(-80 * uiScale());
    }
    // Spent by the first subtitle after a load, null included, whichever branch ran.
    _openCaptionAtOnce = false;
}

// Null deselects them all. The loop runs over a copy, so an item that changes the track's list
// while it reacts does not upset it.
void SubtitlesTimeline::activateSubTitle(const Subtitle* subtitle) {
    for (const auto& item : std::vector(_items)) {
        if (item->model().get() == subtitle)
            item->activate();
        else
            item->deactivate();
    }
}

void SubtitlesTimeline::deleteSubtitle(const Ref<Subtitle>& subtitle) {
    if (const int index = subtitle ? indexOf(*subtitle) : -1; index >= 0) {
        // The local reference keeps the item alive once it is off the list.
        const auto item = _items[index];
        _items.erase(_items.begin() + index);
        item->destroy();
    }
    if (subtitle) {
        std::erase(*_subtitles, subtitle);
        // Its caption goes with it, rather than coming back when the editor closes.
        if (const auto caption = _caption.lock(); caption && caption->actualSubtitle() == subtitle)
            caption->setActualSubtitle(nullptr);
        if (_current == subtitle)
            _current = nullptr;
        subtitle->destroy();
        noteEdit();
    }
    // Closed after the caption and `_current` have let go of the record, and also when there was
    // no subtitle to delete.
    if (const auto editor = _editor.lock())
        editor->close();
    if (_items.empty())
        hide();
}

void SubtitlesTimeline::setIsEditable(bool editable) {
    setTouchable(editable);
    if (editable)
        return;
    const auto editor = _editor.lock();
    if (const auto caption = _caption.lock()) {
        // The caption gets its text before the prompt closes, and with the prompt open it is also
        // put down at its start, so that it rises from behind the bar.
        caption->setActualSubtitle(_current);
        if (editor && editor->isOpen())
            caption->setY(SubtitlesRenderer::StartY * uiScale());
    }
    if (editor)
        editor->close();
    for (const auto& item : std::vector(_items))
        item->deactivate();
}

void SubtitlesTimeline::hideSubtitleRenderer(Callback<> callback) {
    if (const auto caption = _caption.lock())
        caption->hide(std::move(callback));
    else
        callback();
}

void SubtitlesTimeline::showSubtitleRenderer() {
    if (const auto caption = _caption.lock())
        caption->show();
}

void SubtitlesTimeline::noteEdit() {
    if (const auto recorder = _recorder.lock())
        recorder->subtitlesChanged();
}

void SubtitlesTimeline::onDispose() {
    disposeAndClear(_moveTween);
    // Let go before the items are destroyed, so that an edit they might note on the way out
    // reaches no recorder.
    _recorder = nullptr;
    for (const auto& item : std::exchange(_items, {}))
        item->destroy();
    _textures->dispose();
    // A newer track may have taken the place already, and then it keeps it.
    if (*liveTrack == this)
        liveTrack = nullptr;
    display::Sprite::onDispose();
}

} // namespace lm::player
