/*
 * Shows one annotation record as a movable, resizable window with a title, an HTML editor and
 * buttons, and writes the user's changes straight back into that record. The child controls other
 * than the editor are made when the view first reaches the stage. The position is kept both in
 * pixels and as fractions of the free space, so that the window can be placed again when the stage
 * changes size. Dragging and resizing pass through `moveTo` and `resizeTo`, which limit the
 * values, store them, and then announce the change.
 */
#include "drawing/annotations/annotation_view.h"

#include "controls/buttons/icon_buttons.h"
#include "controls/buttons/text_button.h"
#include "controls/text/editable_label.h"
#include "dialogs/modals/modal.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "foundation/util/texture_manager.h"
#include "html_panel/html_editor.h"
#include "input/touch/drag_util.h"
#include "model/events/web_events.h"
#include "model/records/annotation.h"
#include "platform/display/image.h"
#include "platform/display/input/touch_event.h"
#include "platform/display/quad.h"
#include "platform/display/sliced_image.h"
#include "platform/display/stage.h"
#include "services/lang/message.h"
#include "services/lang/term.h"
#include "services/lang/word.h"
#include "shell/menubar/lumetra_tab_bar.h"

namespace lm::drawing {

using display::TouchEvent;
using display::TouchPhase;

namespace {

constexpr double HeaderHeight = 72, RightPadding = 12, BottomPadding = 16;

} // namespace

AnnotationView::AnnotationView(Ref<Annotation> record) : _record(std::move(record)) {}

// Makes sure that a record exists, since the other methods use it unchecked. The rest of the
// building waits for the stage, because `build` listens to it.
void AnnotationView::construct() {
    Sprite::construct();
    if (!_record)
        _record = make<Annotation>();
    _editor = make<HTMLEditor>("simple");
    _editor->on(HTMLEditorEvent::ON_CHANGE, this, &AnnotationView::onEditorChange);
    once(ADDED_TO_STAGE, this, &AnnotationView::build);
}

// Only swaps the record. Its title, text and size are read in `build`, so a view that is already
// built does not show the new ones. The record must not be null.
void AnnotationView::setModel(Ref<Annotation> record) {
    _record = std::move(record);
}

void AnnotationView::setUseRelativePositions(bool use) {
    _record->useRelativePositions = use;
}

QSizeF AnnotationView::size() const {
    return _background ? QSizeF(_background->width(), _background->height()) : QSizeF(_record->width, _record->height);
}

display::DisplayObject* AnnotationView::header() const {
    return _btnDrag.get();
}

display::DisplayObject* AnnotationView::resizer() const {
    return _btnResizer.get();
}

void AnnotationView::build() {
    // The flag is raised before the work starts, so a second call returns at once and `layout` can
    // already tell that building has begun.
    if (std::exchange(_isBuilt, true))
        return;
    const double s = uiScale();
    _textures = make<TextureManager>();
    _background = addChild(_textures->getScale9Image("annotation-bgr", QRectF(30 * s, 80 * s, 10 * s, 10 * s)));
    _background->setSize(_record->width, _record->height);
    // The background has its size by now, which the placement needs. Stored fractions win over
    // stored pixels when they are finite and relative placement is on.
    if (std::isfinite(_record->posX) && std::isfinite(_record->posY) && _record->useRelativePositions)
        placeRelatively();
    else
        setPosition(_record->x, _record->y);
    // Derives the fractions from where the window now stands, then places it from them, which also
    // pulls a window restored from pixels back within the limits.
    computeRelativePosition();
    placeRelatively();

    // An invisible strip that takes the header's touches. Its width of 10 is provisional: `layout`
    // sets the real one.
    _btnDrag = addChild(make<display::Quad>(10, HeaderHeight * s, 0xFFFFFF));
    _btnDrag->setAlpha(0);
    _btnDrag->setUseHandCursor(true);
    _btnDrag->on(TouchEvent::TOUCH, this, &AnnotationView::onHeaderTouch);
    _title = make<EditableLabel>(32 * s, 0xFFFFFF);
    _title->setText(_record->title);
    _title->editAfterTapCounts = 0;
    _title->setPosition(20 * s, 16 * s);
    // Ends what `onHeaderTouch` began: the strip comes back over the title, and the new title is
    // stored only now.
    _title->callbackInputEnd = {this, [this] {
                                    _btnDrag->setVisible(true);
                                    _record->title = _title->text();
                                }};
    addChild(_title);
    // Lifts the strip above the title, so that touches on the title reach `onHeaderTouch`.
    setChildIndex(_btnDrag, numChildren() - 1);
    _separator = addChild(_textures->getImage("separator-annotation-window"));
    _separator->setSmoothing(false);
    _btnClose = addChild(make<IconButton>("annotation-x-white", "annotation-x-white", "annotation-x-white"));
    _btnClose->setUseHandCursor(true);
    _btnClose->on(kit::Button::TRIGGERED, this, &AnnotationView::askToClose);
    addChild(_editor);
    _editor->setContent(_record->text);
    // An annotation with no text takes the focus at once; one with text opens for reading.
    if (_record->text.trimmed().isEmpty())
        _editor->setFocus();
    else
        _editor->setEditMode(false);
    _btnEdit = addChild(make<TextButton>());
    _btnEdit->setUseHandCursor(true);
    _btnEdit->on(kit::Button::TRIGGERED, this, &AnnotationView::toggleEditMode);
    relabel();
    _btnResizer = addChild(make<IconButton>("annotation-resizer", "annotation-resizer", "annotation-resizer"));
    _btnResizer->setUseHandCursor(true);
    _btnResizer->on(TouchEvent::TOUCH, this, &AnnotationView::onResizerTouch);
    // A touch anywhere in the window brings it in front of its siblings.
    on(TouchEvent::TOUCH, this, [this](TouchEvent& event) {
        if (event.touchOn(this, TouchPhase::Began) && parent())
            parent()->setChildIndex(ref(this), parent()->numChildren() - 1);
    });
    stage()->on(display::Stage::RESIZE, this, &AnnotationView::placeRelatively);
    layout();
}

// Places everything from the background's size. The resizer goes first, as the editor's height and
// the edit button hang on it; likewise the strip limits the title and the close button places the
// separator. Buttons are validated before their sizes are read. At scale 1 and a width of 400, the
// strip is 400 - 75 - 12 = 313 wide and the title at most 303.
void AnnotationView::layout() {
    // `build` calls `relabel`, and so this method, before the resizer exists; that early call ends
    // here, and the one at the end of `build` does the work.
    if (!_isBuilt || !_btnResizer)
        return;
    const double s = uiScale();
    const double w = _background->width(), h = _background->height();
    _btnResizer->validate();
    _btnResizer->setPosition(w - _btnResizer->width() - RightPadding * s,
                             h - _btnResizer->height() - BottomPadding * s);
    _editor->setPosition(20 * s, HeaderHeight * s + 20 * s);
    _editor->setSize(w - 40 * s - RightPadding * s, (_btnResizer->y() - HeaderHeight * s - 20 * s) - 30 * s);
    _btnDrag->setWidth(w - 75 * s - RightPadding * s);
    _title->setMaximalWidth(_btnDrag->width() - 10 * s);
    _btnClose->validate();
    _btnClose->setPosition(w - _btnClose->width() - RightPadding * s, (HeaderHeight * s - _btnClose->height()) / 2);
    _separator->setPosition(_btnClose->x() - _separator->width() - 4 * s,
                            (HeaderHeight * s - _separator->height()) / 2);
    _btnEdit->validate();
    _btnEdit->setPosition(_btnResizer->x() - _btnEdit->width() - 10 * s,
                          _btnResizer->y() + (_btnResizer->height() - _btnEdit->height()) / 2);
}

void AnnotationView::relabel() {
    if (!_btnEdit)
        return;
    _btnEdit->setLabel(_editor->editMode() ? term("conclude") : term("edit"));
    // The new label can change the button's width, and the button is placed by its right edge.
    layout();
}

void AnnotationView::toggleEditMode() {
    _editor->setEditMode(!_editor->editMode());
    relabel();
}

void AnnotationView::onEditorChange(const QString& content) {
    // The page says "" when the user has deleted everything: that is stored too, or the text would come back.
    if (content.isNull())
        return;
    _record->text = content;
}

// The caller's own bounds come first, then the whole stage; off the stage the result is empty.
QRectF AnnotationView::freeBounds() const {
    if (_bounds)
        return _bounds();
    const auto* root = stage();
    return root ? QRectF(QPointF(), root->stageSize()) : QRectF();
}

// Stores the position as a share of the space the window can move in. In bounds 1000 wide, a
// window 300 wide at x = 350 gets 350 / 700 = 0.5. When the window fills the bounds or exceeds
// them, the share is 0, which also avoids a division by zero.
void AnnotationView::computeRelativePosition() {
    const QRectF bounds = freeBounds();
    const QSizeF own = size();
    const double right = bounds.width() - own.width(), bottom = bounds.height() - own.height();
    _record->posX = right > 0 ? x() / right : 0;
    _record->posY = bottom > 0 ? y() / bottom : 0;
}

// The inverse of `computeRelativePosition`, run on each stage resize too. A share of 0.5 for a
// window 300 wide on a stage that is now 1300 wide gives x = 0.5 * 1000 = 500. The record's pixel
// position is left alone.
void AnnotationView::placeRelatively() {
    if (!std::isfinite(_record->posX) || !std::isfinite(_record->posY) || !_record->useRelativePositions)
        return;
    const QRectF bounds = freeBounds();
    const QSizeF own = size();
    const double right = bounds.width() - own.width(), bottom = bounds.height() - own.height();
    // The upper limit is kept at 0 or more, because a window wider than the bounds would otherwise
    // give the clamp limits in the wrong order.
    double nx = std::clamp(right * _record->posX, 0.0, std::max(0.0, right));
    double ny = bottom * _record->posY;
    // The tab bar counts only when the caller has set no bounds of its own. Staying below it takes
    // precedence over the bottom limit.
    if (!_bounds && LumetraTabBar::exists() && ny < LumetraTabBar::HEIGHT())
        ny = LumetraTabBar::HEIGHT();
    else
        ny = std::min(ny, bottom);
    setPosition(std::round(nx), std::round(ny));
}

void AnnotationView::moveTo(QPointF position) {
    double nx = std::round(position.x()), ny = std::round(position.y());
    const QSizeF own = size();
    if (_bounds) {
        const QRectF r = _bounds();
        nx = std::max(nx, r.x());
        nx = std::min(nx, r.width() - own.width());
        ny = std::max(ny, r.y());
        ny = std::min(ny, r.height() - own.height());
    } else if (const auto* root = stage()) {
        nx = std::clamp(nx, 0.0, std::max(0.0, root->stageSize().width() - own.width()));
        if (LumetraTabBar::exists() && ny < LumetraTabBar::HEIGHT())
            ny = LumetraTabBar::HEIGHT();
        else
            ny = std::min(ny, root->stageSize().height() - own.height());
    }
    // The sprite moves before the fractions are computed, as they are taken from its current
    // position. Listeners are told last, when the record is complete.
    setPosition(nx, ny);
    _record->x = toInt(nx);
    _record->y = toInt(ny);
    _editor->setIsDirty(true);
    computeRelativePosition();
    NotificationCenter::dispatchEvent(this, ON_MOVED, _record);
}

// Takes the wanted top left corner of the handle, and adds the handle's size to reach the window's
// corner. With a handle of 20 by 20, a pointer at (380, 280) asks for 400 by 300, which is then
// held between the minimum and maximum sizes.
void AnnotationView::resizeTo(QPointF pointer) {
    const double handleWidth = _btnResizer ? _btnResizer->width() : 0;
    const double handleHeight = _btnResizer ? _btnResizer->height() : 0;
    const double w = std::clamp(std::round(pointer.x() + handleWidth), MinWidth, MaxWidth);
    const double h = std::clamp(std::round(pointer.y() + handleHeight), MinHeight, MaxHeight);
    if (_background)
        _background->setSize(w, h);
    _record->width = w;
    _record->height = h;
    layout();
    // The window stays where it is but its free space has changed: at x = 350 in 1000, growing
    // from 300 to 500 wide moves the share from 0.5 to 0.7.
    computeRelativePosition();
    NotificationCenter::dispatchEvent(this, ON_RESIZED, _record);
}

void AnnotationView::onHeaderTouch(TouchEvent& event) {
    const auto* touch = event.touchOn(_btnDrag.get());
    if (!touch)
        return;
    // The second tap hides the strip, which otherwise covers the title being edited.
    if (touch->phase == TouchPhase::Ended && touch->tapCount == 2) {
        _btnDrag->setVisible(false);
        _title->edit();
        return;
    }
    if (touch->phase != TouchPhase::Began)
        return;
    // From here `DragUtil` reports the positions. Both callbacks lead to `moveTo`, so each
    // reported position is limited, stored and announced.
    DragUtil::dragUntilRelease(*this, {this, [this](display::DisplayObject&, QPointF at) { moveTo(at); }},
                               {this, [this](display::DisplayObject&, QPointF at) { moveTo(at); }}, true);
}

void AnnotationView::onResizerTouch(TouchEvent& event) {
    const auto* touch = event.touchOn(_btnResizer.get());
    if (!touch)
        return;
    // The handle follows the pointer from where it was grabbed; the window ends a handle's size beyond it.
    if (touch->phase == TouchPhase::Began)
        _grab = touch->locationIn(_btnResizer.get());
    else if (touch->phase == TouchPhase::Moved || touch->phase == TouchPhase::Ended)
        resizeTo(touch->locationIn(this) - _grab);
}

void AnnotationView::askToClose() {
    _editor->setFreezed(true);
    Modal::confirm(Message::CLOSE_AND_DELETE_ANNOTATIONS_QUESTION(), {this, &AnnotationView::deleteNow}, {}, {},
                   Word::YES(), Word::NO());
}

// The local reference keeps the view alive while it leaves its parent and is disposed, as `this`
// is still used for the event. The callback runs first, while the view is still whole and
// `onDispose` has not yet cleared it.
void AnnotationView::deleteNow() {
    const auto self = ref(this);
    const auto record = _record;
    deleteCallback(this);
    removeFromParent();
    dispose();
    NotificationCenter::dispatchEvent(this, ON_CLOSED_FOR_DELETION, record);
}

// The stage is asked for before the sprite's own disposal, while the view may still be on it. The
// textures go last, because the background and the separator show images taken from them.
void AnnotationView::onDispose() {
    if (auto* root = stage())
        root->off(display::Stage::RESIZE, this);
    if (_editor)
        _editor->off(HTMLEditorEvent::ON_CHANGE, this);
    deleteCallback = nullptr;
    _bounds = nullptr;
    _editor = nullptr;
    Sprite::onDispose();
    disposeAndClear(_textures);
}

} // namespace lm::drawing
