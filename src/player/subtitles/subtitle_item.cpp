/*
 * Draws one subtitle as a bar on the recorder's track and lets the user select, move and stretch
 * it. The model holds the frames and the track converts them to pixels and back, so a drag runs
 * from pixels to frames to the model, and the parts are then redrawn from it. Outside a drag the
 * item is bound to the model, whose changes arrive through setFrameStart() and setFrameEnd(); a
 * drag unbinds it and binds it again at its end. The items share one list, through which selecting
 * one deselects the others.
 */
#include "player/subtitles/subtitle_item.h"
#include "player/subtitles/subtitles_renderer.h"

#include "foundation/globals/globals.h"
#include "foundation/util/texture_manager.h"
#include "platform/core/global.h"
#include "platform/core/property_table.h"
#include "platform/display/stage.h"
#include "player/subtitles/subtitle_editor.h"
#include "player/subtitles/subtitles_timeline.h"

namespace lm::player {

using animator::Subtitle;
using display::DisplayObject;
using display::TouchEvent;
using display::TouchPhase;

namespace {

// Weak entries, added in construct() and dropped in destroy() or onDispose(), so the list keeps no
// item alive. An entry may be empty and has to be locked before use.
Global<std::vector<Weak<SubtitleItem>>> liveItems;

// The width of 100 is only a start: updateUI() sets the width of the bar and the band from the
// subtitle's frames.
Ref<display::Quad> skin(Rgb color) {
    return make<display::Quad>(100, SubtitlesTimeline::StripHeight * uiScale(), color);
}

} // namespace

const std::vector<Weak<SubtitleItem>>& SubtitleItem::items() {
    return *liveItems;
}

// The toggle kind has its own looks for the selected state; the plain kind has one skin, and the
// colour argument does not reach it.
SubtitleItemBackground::SubtitleItemBackground(bool isToggle, Rgb color) {
    setIsToggle(isToggle);
    setIsFocusEnabled(false);
    if (isToggle)
        editSkins() = {.normal = skin(color),
                       .hover = skin(Pressed),
                       .down = skin(Pressed),
                       .selectedUp = skin(Selected),
                       .selectedHover = skin(Selected),
                       .selectedDown = skin(Selected)};
    else
        editSkins() = {.normal = skin(Selected)};
    setMinTouchSize(0, 25);
}

SubtitleMarker::SubtitleMarker(bool isLeft) : _textures(make<TextureManager>()) {
    const QString side = isLeft ? "left" : "right";
    setIsFocusEnabled(false);
    setY(-52 * uiScale());
    editSkins() = {.normal = _textures->getImage("lpl-recorder-marker-" + side + "-up"),
                   .hover = _textures->getImage("lpl-recorder-marker-" + side + "-hover"),
                   .down = _textures->getImage("lpl-recorder-marker-" + side + "-hover")};
}

void SubtitleMarker::setIsDragable(bool dragable, const Weak<IDragListener>& listener) {
    _isDragable = dragable;
    if (dragable)
        DragUtil::makeDragable(*this, {}, listener);
    else
        DragUtil::makeUnDragable(*this);
}

void SubtitleMarker::setDragBounds(const QRectF& bounds) {
    DragUtil::changeBounds(*this, bounds);
}

// The textures go last, since the button's skins are made from them.
void SubtitleMarker::onDispose() {
    DragUtil::makeUnDragable(*this);
    kit::Button::onDispose();
    _textures->dispose();
}

// The subtitle must not be null, as its colour is read here. Only the bar becomes a child now; the
// band, markers and lines are kept aside until activate() shows them.
SubtitleItem::SubtitleItem(Ref<Subtitle> subtitle, Weak<SubtitleEditor> editor)
    : _model(std::move(subtitle)), _editor(std::move(editor)), _color(_model->color()) {
    _bar = addChild(make<SubtitleItemBackground>(true, _color));
    _bar->setName("background");
    _band = make<SubtitleItemBackground>(false, _color);
    _band->setAlpha(0.3);
    // From -52 with a height of 72 the band reaches down to 20, all times the UI scale: at a scale
    // of 2, from -104 to 40.
    _band->setY(-52 * uiScale());
    _band->setHeight(72 * uiScale());
    _leftMarker = make<SubtitleMarker>(true);
    _rightMarker = make<SubtitleMarker>(false);
    for (auto* line : {&_leftLine, &_rightLine}) {
        *line = make<display::Quad>(1 * uiScale(), 70 * uiScale(), 0x8E8E8E);
        (*line)->setY(-52 * uiScale());
        (*line)->setTouchable(false);
    }
}

void SubtitleItem::construct() {
    display::Sprite::construct();
    liveItems->push_back(this);
    if (const auto editor = _editor.get())
        editor->on(SubtitleEditor::ON_EDIT_SUBTITLE_END, this, &SubtitleItem::closeLater);
    DragUtil::makeDragable(*_bar, {}, Weak<IDragListener>(this));
    DragUtil::makeDragable(*_band, {}, Weak<IDragListener>(this));
    _bar->on(kit::Button::TRIGGERED, this, &SubtitleItem::onBarTriggered);
    _band->on(kit::Button::TRIGGERED, this, &SubtitleItem::onBarTriggered);
    _leftMarker->setIsDragable(true, Weak<IDragListener>(this));
    _rightMarker->setIsDragable(true, Weak<IDragListener>(this));
    bind();
    updateUI();
    // The resize listener needs a stage and the markers are validated before their widths are
    // used, so this waits until the item is added. setModel() then draws everything again with
    // those widths.
    once(ADDED_TO_STAGE, this, [this] {
        stage()->on(display::Stage::RESIZE, this, &SubtitleItem::updateUI);
        _leftMarker->validate();
        _rightMarker->validate();
        _leftMarker->setX(-_leftMarker->width());
        setModel(_model);
    });
}

SubtitlesTimeline* SubtitleItem::track() const {
    return SubtitlesTimeline::instance();
}

// Unbinding comes first because unbind() takes the listeners off the model held at that moment;
// after the assignment the old model would go on reporting to this item.
void SubtitleItem::setModel(const Ref<Subtitle>& subtitle) {
    unbind();
    _model = subtitle;
    bind();
    updateUI();
}

void SubtitleItem::bind() {
    if (_isBound || !_model)
        return;
    _isBound = true;
    // The names must match the entries in properties(), through which the model's changes reach
    // this item.
    _model->addListener(this, "frameStart", "frameStart");
    _model->addListener(this, "frameEnd", "frameEnd");
}

void SubtitleItem::unbind() {
    if (!_isBound || !_model)
        return;
    _isBound = false;
    _model->removeListener(this, "frameStart");
    _model->removeListener(this, "frameEnd");
}

int SubtitleItem::boundFrameStart() const {
    return _model ? _model->frameStart() : 0;
}

int SubtitleItem::boundFrameEnd() const {
    return _model ? _model->frameEnd() : 0;
}

// The model already holds the new frame, so nothing is written back to it. The playhead goes one
// frame inside the subtitle: a start of 30 puts it on 31.
void SubtitleItem::setFrameStart(int frame) {
    updateUI();
    if (const auto t = track()) {
        t->noteEdit();
        if (const auto recorder = t->recorder())
            recorder->announcePlayHead(frame + 1);
    }
}

// The mirror of setFrameStart(): an end of 80 puts the playhead on 79.
void SubtitleItem::setFrameEnd(int frame) {
    updateUI();
    if (const auto t = track()) {
        t->noteEdit();
        if (const auto recorder = t->recorder())
            recorder->announcePlayHead(frame - 1);
    }
}

void SubtitleItem::updateUI() {
    const auto t = track();
    if (!t || !_model || _isDestroyed)
        return;
    const double x = t->timelineXPosition() + t->frameToPixel(_model->frameStart());
    // Each end is drawn at its own frame's pixel: the length's pixels would be one off now and then.
    double width = t->frameToPixel(_model->frameEnd()) - t->frameToPixel(_model->frameStart());
    const double limit = t->getRightPixelLimit(*_model);
    // With x at 150, a width of 80 and a limit of 210, a width of 60 is left. If x is already past
    // the limit the result is negative, which the next step turns into 0.
    if (x + width > limit)
        width = limit - x;
    width = std::max(width, 0.0);
    _bar->setX(x);
    _bar->setWidth(width);
    _band->setX(x);
    _band->setWidth(width);
    // The left marker lies outside the bar with its right edge on the start; the right marker
    // begins where the bar ends. onDrag() reads the frames back from these same edges.
    _leftMarker->setX(x - _leftMarker->width());
    _rightMarker->setX(x + width);
    _leftLine->setX(x);
    _rightLine->setX(_rightMarker->x());
}

// With a left limit of 40, a start of 35 becomes 40. The right limit is tested afterwards, on the
// end as that step left it.
void SubtitleItem::updateBounds() {
    const auto t = track();
    if (!t || !_model)
        return;
    if (const int left = t->getLeftFrameLimit(*_model); _model->frameStart() < left) {
        _model->setFrameStart(left);
        // With its end set by hand the record would only grow shorter: it keeps the shortest length at least.
        if (_model->length() < Subtitle::MINIMUM_FRAMES_LENGTH)
            _model->setFrameEnd(_model->frameEnd());
    }
    if (const int right = t->getRightFrameLimit(*_model); _model->frameEnd() > right)
        _model->setFrameEnd(right);
}

// The flag is read and cleared in one step: a drag that moved the subtitle swallows one trigger,
// and the next tap selects again.
void SubtitleItem::onBarTriggered() {
    if (std::exchange(_draggedSinceTouch, false))
        return;
    select();
}

// Activating first gives the editor this model before the others are deselected. deactivate() does
// not touch the editor, so it stays open while the selection passes from one subtitle to another.
void SubtitleItem::select() {
    activate();
    // The loop walks a copy, so a change to the shared list during a deactivation cannot upset it.
    for (const auto& weak : std::vector(*liveItems)) {
        const auto other = weak.lock();
        if (other && other.get() != this)
            other->deactivate();
    }
    if (const auto t = track())
        t->setActualSubtitle(_model);
}

void SubtitleItem::activate() {
    if (_isSelected || _isDestroyed)
        return;
    _isSelected = true;
    _bar->setIsSelected(true);
    // Toggling is off while selected, so another tap cannot flip the bar back; deactivate() turns
    // it on again.
    _bar->setIsToggle(false);
    const auto t = track();
    if (t) {
        // These parts become children of the track, not of this item, so deactivate() and
        // destroy() must remove them one by one.
        for (const auto& part :
             std::initializer_list<Ref<DisplayObject>>{_leftLine, _rightLine, _leftMarker, _rightMarker})
            t->addChild(part);
    }
    addChild(_band);
    if (const auto editor = _editor.lock()) {
        editor->setModel(_model);
        editor->open();
        editor->setIsEnabled(true);
    }
    if (const auto recorder = t ? t->recorder() : nullptr) {
        const int head = recorder->playHead();
        // For a subtitle from 100 to 148, a playhead at 50 goes to 100 and one at 200 goes to 148;
        // one at 120 stays and is announced again.
        if (head < _model->frameStart() || head > _model->frameEnd())
            recorder->announcePlayHead(head > _model->frameEnd() ? _model->frameEnd() : _model->frameStart());
        else
            recorder->announcePlayHead(head);
    }
    // An earlier deactivate() took the dragging off the bar, so selecting it again has to restore
    // it.
    DragUtil::makeDragable(*_bar, {}, Weak<IDragListener>(this));
    _watchTimer.cancel();
    // Listening starts 20 ms later, so a touch still being handled during the selection is not
    // taken for one outside.
    _watchTimer = after(20ms, [this] { watchStage(true); });
    updateUI();
}

void SubtitleItem::deactivate() {
    if (!_isSelected)
        return;
    _isSelected = false;
    _wasDeactivated = true;
    _bar->setIsSelected(false);
    _bar->setIsToggle(true);
    DragUtil::makeUnDragable(*_bar);
    watchStage(false);
    for (const auto& part :
         std::initializer_list<Ref<DisplayObject>>{_leftLine, _rightLine, _leftMarker, _rightMarker, _band})
        part->removeFromParent();
}

void SubtitleItem::watchStage(bool watch) {
    // Cancelled before any return, so a start still waiting its 20 ms cannot begin listening after
    // the item was deselected.
    _watchTimer.cancel();
    if (watch == _watchingStage)
        return;
    auto* s = stage();
    // Without a stage the flag stays false, so a later call can try again.
    if (watch && !s)
        return;
    _watchingStage = watch;
    if (!s)
        return;
    if (watch)
        s->on(TouchEvent::TOUCH, this, &SubtitleItem::onStageTouch);
    else
        s->off(TouchEvent::TOUCH, this, &SubtitleItem::onStageTouch);
}

void SubtitleItem::onStageTouch(TouchEvent& event) {
    const auto touch = event.touches.empty() ? nullptr : &event.touches.front();
    if (!touch || touch->phase != TouchPhase::Ended)
        return;
    const auto within = [&](const DisplayObject* part) {
        return part && part->parent() && part->stage() && part->boundsIn(nullptr).contains(touch->position);
    };
    const auto editor = _editor.get();
    if (within(_bar.get()) || within(_band.get()) || within(editor) || within(_leftMarker.get()) ||
        within(_rightMarker.get()))
        return;
    // A touch on another subtitle's bar is left to that item, whose select() deselects this one.
    if (dynamic_cast<SubtitleItemBackground*>(touch->target()))
        return;
    closeLater();
}

// Each call restarts the wait, so several within 100 ms lead to a single closeNow().
void SubtitleItem::closeLater() {
    _closeTimer.cancel();
    _closeTimer = after(100ms, &SubtitleItem::closeNow);
}

void SubtitleItem::closeNow() {
    watchStage(false);
    if (_isSelected)
        deactivate();
    const auto editor = _editor.lock();
    // Each item hears the end of editing, but only the one whose model is in the editor may close
    // it. If another was selected during the wait, the editor holds that model and stays open.
    if (editor && editor->model() == _model) {
        editor->close();
        if (const auto t = track())
            t->setActualSubtitle(_model);
    }
}

void SubtitleItem::setDragClamps() {
    const auto t = track();
    if (!t || !_model)
        return;
    const double y = _leftMarker->y();
    const double m = t->frameToPixel(Subtitle::MINIMUM_FRAMES_LENGTH);
    const double leftLimit = t->getLeftPixelLimit(*_model);
    const double right = t->getRightPixelLimit(*_model);
    const double left = leftLimit - _leftMarker->width();
    const auto bounds = [](double minX, double maxX, double atY) {
        return QRectF(minX, atY, std::max(minX, maxX), atY);
    };
    // The markers are kept the shortest length apart. With both 20 wide, the right one at 300 and
    // a minimum of 40 pixels, the left one stops at 240, its right edge at 260.
    _leftMarker->setDragBounds(bounds(left, _rightMarker->x() - _rightMarker->width() - m, y));
    _rightMarker->setDragBounds(bounds(_leftMarker->x() + _leftMarker->width() + m, right, y));
    // The bar itself may go as far as the limit, not a marker's width beyond it.
    DragUtil::changeBounds(*_bar, bounds(leftLimit, right - _band->width(), _bar->y()));
    DragUtil::changeBounds(*_band, bounds(leftLimit, right - _band->width(), _band->y()));
}

void SubtitleItem::onDragStart(DisplayObject& /*view*/) {
    _draggedSinceTouch = false;
    setDragClamps();
    if (const auto t = track())
        t->setItemIsDragging(true);
    // While unbound, changes to the model do not run setFrameStart() and setFrameEnd(), which
    // would move the playhead on their own; onDrag() redraws and announces instead.
    unbind();
}

void SubtitleItem::onDrag(DisplayObject& view) {
    const auto t = track();
    if (!t || !_model)
        return;
    const double x0 = t->timelineXPosition();
    const auto recorder = t->recorder();
    if (&view == _bar.get() || &view == _band.get()) {
        // The press that ends this drag is no tap; a marker's drag ends on the marker, which selects nothing.
        _draggedSinceTouch = true;
        // The whole subtitle keeps its length: its start is held within the neighbours' limits.
        const int left = t->getLeftFrameLimit(*_model);
        const int right = t->getRightFrameLimit(*_model);
        // With limits of 10 and 100 and a length of 20, a drag to frame 95 gives min(95, 80), so
        // 80. If the gap is shorter than the subtitle, the left limit wins and updateBounds() sees
        // to the end.
        const int start = std::max(left, std::min(t->pixelToFrame(view.x() - x0), right - _model->length()));
        _model->moveToFrame(start);
        updateBounds();
        updateUI();
        if (recorder)
            recorder->announcePlayHead(_model->frameStart());
    } else {
        // A handle moves its own end only; the other stays as it was set. Everything is then drawn from the record, so
        // that an end held at a neighbour is shown where it is kept.
        if (&view == _leftMarker.get()) {
            const int end = _model->frameEnd();
            const int start = t->pixelToFrame(_leftMarker->x() + _leftMarker->width() - x0);
            // The end is read before the start moves and written back after it. If the shortest
            // length were 10 frames, an end of 100 would hold the start at 90 or less.
            _model->setFrameStart(std::min(start, end - Subtitle::MINIMUM_FRAMES_LENGTH));
            _model->setFrameEnd(end);
        } else {
            _model->setFrameEnd(t->pixelToFrame(_rightMarker->x() - x0));
        }
        updateBounds();
        updateUI();
        if (recorder)
            recorder->announcePlayHead(&view == _leftMarker.get() ? _model->frameStart() : _model->frameEnd());
        if (const auto editor = _editor.get())
            editor->updateTimeLabel();
    }
    t->noteEdit();
}

void SubtitleItem::onDragStop(DisplayObject& /*view*/) {
    if (const auto t = track())
        t->setItemIsDragging(false);
    bind();
    // The touch on a marker or the band took the keys from the text; the editing goes on, and so do its keys.
    if (const auto editor = _editor.lock(); editor && _isSelected && editor->model() == _model)
        editor->setFocus();
}

// The flag is set first, so a second call returns at once and updateUI() and activate() do nothing
// from here on.
void SubtitleItem::destroy() {
    if (std::exchange(_isDestroyed, true))
        return;
    DragUtil::makeUnDragable(*_bar);
    DragUtil::makeUnDragable(*_band);
    _leftMarker->setIsDragable(false);
    _rightMarker->setIsDragable(false);
    watchStage(false);
    // A close still waiting must not run on an item that has been taken down.
    _closeTimer.cancel();
    _bar->off(kit::Button::TRIGGERED, this);
    _band->off(kit::Button::TRIGGERED, this);
    for (const auto& part :
         std::initializer_list<Ref<DisplayObject>>{_leftLine, _rightLine, _leftMarker, _rightMarker, _band})
        part->removeFromParent(true);
    unbind();
    if (const auto editor = _editor.get())
        editor->off(SubtitleEditor::ON_EDIT_SUBTITLE_END, this);
    std::erase_if(*liveItems, [this](const auto& weak) { return !weak || weak == this; });
    _bar->dispose();
    _leftLine->dispose();
    _rightLine->dispose();
    removeFromParent(true);
}

void SubtitleItem::onDispose() {
    if (auto* s = stage())
        s->off(display::Stage::RESIZE, this);
    // Covers an item disposed without destroy(), and sweeps out entries whose items are gone.
    std::erase_if(*liveItems, [this](const auto& weak) { return !weak || weak == this; });
    display::Sprite::onDispose();
}

const PropertyTable& SubtitleItem::properties() const {
    static const PropertyTable table{
        display::Sprite::properties(),
        {property("frameStart", &SubtitleItem::boundFrameStart, &SubtitleItem::setFrameStart),
         property("frameEnd", &SubtitleItem::boundFrameEnd, &SubtitleItem::setFrameEnd)}};
    return table;
}

} // namespace lm::player
