/*
 * Slides a rich-text editor in a web view in from the left edge of the stage, with a row of
 * buttons below it and two grips to resize or collapse it. The panel and its editor are made
 * first; buttons, grips and spinner follow when the panel first reaches the stage, so code that
 * can run earlier checks `_isBuilt` or `_spinner`. Place and size live in x, `_width` and the
 * background's height, while `_lastX` and `_lastWidth` hold what a hidden or collapsed panel
 * returns to. One slide runs at a time, and its end callback settles the state. After a change of
 * geometry the parts are laid out and the web view is rendered again, since it has to follow the
 * panel.
 */
#include "html_panel/html_panel.h"

#include "controls/buttons/text_button.h"
#include "dialogs/feedback/spinner.h"
#include "dialogs/modals/modal.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "foundation/tween/tween_object.h"
#include "foundation/tween/tween_util.h"
#include "html_panel/html_editor.h"
#include "input/speech/speaker.h"
#include "input/speech/text_to_speech.h"
#include "input/touch/drag_util.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/image.h"
#include "platform/display/input/keyboard_event.h"
#include "platform/display/input/touch_event.h"
#include "platform/display/native_stage.h"
#include "platform/display/quad.h"
#include "platform/display/sliced_image.h"
#include "platform/display/texture/asset_manager.h"
#include "platform/kit/buttons/button.h"
#include "services/lang/term.h"
#include "services/lang/word.h"
#include "shell/menubar/lumetra_tab_bar.h"

#include <QTextDocumentFragment>

#include <cmath>

namespace lm {
namespace {

constexpr Rgb LabelColor = 0x666666;
constexpr Rgb LineColor = 0x9E9E9E;

// Turns design units into stage units. The scale is read at the call, so a size that was set once
// keeps the scale of that moment.
double s(double design) {
    return design * uiScale();
}

Ref<display::Image> icon(const QString& name, Rgb tint) {
    auto image = make<display::Image>(assets().getTexture(name));
    image->setColor(tint);
    image->setSize(s(40), s(40));
    return image;
}

Ref<TextButton> makeButton(const QString& iconName) {
    auto button = make<TextButton>(QString(), false, LabelColor, 0x000000, 0x000000);
    button->setFontSize(s(32));
    button->setGap(s(12));
    button->editIcons().normal = icon(iconName, LabelColor);
    button->setUseHandCursor(true);
    return button;
}

// Without a skin the button gets a fully transparent quad of 10 by 80 design units, which gives it
// a size of its own although just the icon shows.
Ref<kit::Button> makeGrip(const QString& skin, const QString& iconName, Rgb tint, QPointF iconOffset) {
    auto button = make<kit::Button>();
    if (skin.isEmpty())
        button->editSkins().normal = make<display::Quad>(s(10), s(80), 0xFFFFFF);
    else
        button->editSkins().normal = make<display::Image>(assets().getTexture(skin));
    if (skin.isEmpty())
        button->editSkins().normal->setAlpha(0);
    button->editIcons().normal = icon(iconName, tint);
    button->editIcons().hover = icon(iconName, 0xFC9400);
    button->setIconOffset(iconOffset);
    return button;
}

// Drops the markup, resolves entities and trims, so a document of nothing but empty paragraphs
// gives an empty string.
QString plainText(const QString& html) {
    return QTextDocumentFragment::fromHtml(html).toPlainText().trimmed();
}

} // namespace

QString HTMLPanelMemento::toString() const {
    // Longer content is cut to 9 characters and an ellipsis, 10 in all; content of exactly 10
    // characters stays whole.
    const QString shortContent = content.size() > 10 ? content.left(9) + u'…' : content;
    // The outer values go in with a single call of arg, so a "%1" inside the content is printed as
    // it is and not taken for a place to fill.
    return QStringLiteral("[HTMLPanelMemento visible=%1, isHidden=%2, x=%3, width=%4, content=%5, webViewBounds=%6]")
        .arg(visible ? "true" : "false", isHidden ? "true" : "false", QString::number(x), QString::number(width),
             shortContent,
             QStringLiteral("(x=%1, y=%2, w=%3, h=%4)")
                 .arg(webviewBounds.x())
                 .arg(webviewBounds.y())
                 .arg(webviewBounds.width())
                 .arg(webviewBounds.height()));
}

// A negative width asks for a third of the stage, and no result falls below the minimum. At scale
// 1 a stage of 1500 gives 500, while one of 900 gives 300, which is raised to 400. `_lastWidth`
// starts with the same value, so expand() has a width before any was remembered.
HTMLPanel::HTMLPanel(bool editable, double width) : _editable(editable) {
    _minWidth = s(400);
    const double stageWidth = stelkStage().stageWidth();
    _width = std::max(std::round(width < 0 ? stageWidth / 3 : width), _minWidth);
    _lastWidth = int(_width);
}

void HTMLPanel::construct() {
    IHTMLPanel::construct();
    _background = addChild(make<display::Scale9Image>(
        display::Scale9Textures{assets().getTexture("html-panel-background"), QRectF(s(2), s(20), s(20), s(20))}));
    _background->setTouchable(false);
    _editor = addChild(make<HTMLEditor>("simple"));
    _editor->setWebviewPaddingTop(int(s(16)));
    _editor->setWebviewPaddingBottom(int(s(80)));
    _editor->setWebviewPaddingRight(int(s(50)));
    _line = addChild(make<display::Quad>(1, s(2), LineColor));
    for (const auto& type : {HTMLEditorEvent::ON_CHANGE, HTMLEditorEvent::ON_CLEAR_AND_CLOSE})
        _editor->on(type, this, [this, type](const QString& content) { dispatch(type, content); });
    // A page that only shows its text must not keep the keys that the stage's shortcuts need.
    _editor->on(Webview::PAGE_LOADED, this, [this] {
        if (!_editable && stage())
            _editor->giveFocusToStage();
    });
    _editor->on(HTMLEditor::JOINED, this, [this] {
        if (_spinner)
            _spinner->hide();
    });
    // The buttons do not exist yet. setEditable skips the missing parts, and build() calls it
    // again once they are there.
    setEditable(_editable);
    setEditMode(_editable);
    setWidth(_width);
    setHeight(nativeStage().stageHeight() - LumetraTabBar::HEIGHT());
    // The panel waits beyond the left edge, from where onAddedToStage slides it to 0.
    setX(hiddenX());
    setY(LumetraTabBar::BOTTOM());

    NotificationCenter::addEventListener(NotificationCenter::ON_SCREEN_STATE_CHANGE, this, &HTMLPanel::updateSize);
    NotificationCenter::addEventListener(NotificationCenter::ON_LUMETRAS_TABBAR_TWEEN, this, &HTMLPanel::updateSize);
    NotificationCenter::addEventListener(NotificationCenter::ON_OPENING_DRAWING_TOOLS, this, [this] {
        // Has to be read before hide(), which sets `_isHiding` itself. A panel that was hidden
        // before the drawing tools opened then stays hidden when they close.
        _wasHiddenForDrawing = _isHidden || _isHiding;
        hide();
    });
    NotificationCenter::addEventListener(NotificationCenter::ON_CLOSING_DRAWING_TOOLS, this, [this] {
        if (!_wasHiddenForDrawing)
            show();
    });
    NotificationCenter::addEventListener(NotificationCenter::APP_MODULE_WILL_EXIT, this, &HTMLPanel::stopReading);
    on(ADDED_TO_STAGE, this, &HTMLPanel::onAddedToStage);
}

// The whole width and 20 design units more: at scale 1 a panel of 500 rests at -520.
double HTMLPanel::hiddenX() const {
    return -_width - s(20);
}

// The first part runs once, however often the panel is added again; otherwise the parts would be
// built and the stage listeners registered twice. The spinner is looked at on each addition and
// shows until the editor reports JOINED.
void HTMLPanel::onAddedToStage() {
    if (!_isBuilt) {
        // Set before build(), because the setEditable and updateLabels calls at its end lay out
        // the buttons only when this flag is set.
        _isBuilt = true;
        nativeStage().on(display::Stage::RESIZE, this, &HTMLPanel::onStageResize);
        // Kept so that onDispose can take the key listener off the same stage, if that still
        // exists.
        _keyStage = &stelkStage();
        stelkStage().on(display::KeyboardEvent::KEY_DOWN, this, [this](const display::KeyboardEvent& event) {
            if (event.key == Key::F7)
                toggleReading();
        });
        build();
        alignComponents();
        slideTo(0);
        // As when it is shown again: the page takes the keyboard once it can.
        setFocus();
    }
    if (_spinner && !_editor->isReady())
        _spinner->show();
}

void HTMLPanel::build() {
    _discardButton = addChild(makeButton("html-panel-discard"));
    _discardButton->on(kit::Button::TRIGGERED, this, &HTMLPanel::confirmDiscard);
    _separator1 = addChild(make<display::Quad>(s(2), s(40), LineColor));
    _editButton = addChild(makeButton("html-edit-start"));
    _editButton->on(kit::Button::TRIGGERED, this, &HTMLPanel::toggleEditMode);
    _separator2 = addChild(make<display::Quad>(s(2), s(40), LineColor));
    _readButton = addChild(makeButton("html-speech-off"));
    _readButton->on(kit::Button::TRIGGERED, this, &HTMLPanel::toggleReading);

    _handle = addChild(makeGrip({}, "html-panel-grip", 0xCCCCCC, {}));
    _tab = addChild(makeGrip("html-panel-tab", "html-panel-tab-text", 0x999999, QPointF(s(-14), s(-4))));
    // The second value is how far the pointer may stray before a press on that grip counts as a
    // drag: 10 design units for the handle, 20 for the tab.
    for (const auto& [grip, slope] : {std::pair{_handle, s(10)}, std::pair{_tab, s(20)}}) {
        grip->on(display::TouchEvent::TOUCH, this, [this, grip, slope](display::TouchEvent& event) {
            if (const auto* touch = event.touchOn(grip.get(), display::TouchPhase::Began))
                beginHandleDrag(*grip, slope, touch->position);
        });
    }
    _spinner = addChild(make<Spinner>());
    _spinner->setTouchable(false);
    // Must come after the spinner is made, since it leads to alignComponents, which by now places
    // every part.
    setEditable(_editable);
    updateLabels();
}

// Tells a click from a drag. A release without real movement toggles the panel; after a drag, a
// panel pushed past the left edge collapses.
void HTMLPanel::beginHandleDrag(display::DisplayObject& handle, double slope, QPointF start) {
    _handleMoved = false;
    _dragStart = start;
    const auto track = [this, slope](QPointF position) {
        // Once set, the mark stays for the whole drag. With a slope of 10 and a press at x 100,
        // reaching 110 is still a click, 111 makes it a drag, and going back to 100 does not undo
        // that. A position of exactly (0, 0) is not counted.
        if (position != QPointF() &&
            (std::abs(position.x() - _dragStart.x()) > slope || std::abs(position.y() - _dragStart.y()) > slope))
            _handleMoved = true;
    };
    const auto onMove = [this, track](display::DisplayObject& view, QPointF, QPointF, QPointF movement,
                                      display::TouchEvent& event) {
        const auto* touch = event.touchOn(&view);
        if (touch)
            track(touch->position);
        // The handle's own place, not its touch area's edge: it follows the pointer and stays under it.
        const double handleX = view.localToGlobal(QPointF()).x() + movement.x();
        // Movement to the right is dropped while it would put the handle ahead of the pointer.
        // With the handle at 300 and a movement of 10, a pointer at 305 changes nothing, while one
        // at 315 widens or moves the panel by 10.
        if (!(touch && handleX > touch->position.x() && movement.x() > 0))
            resizeBy(std::round(movement.x()));
    };
    const auto onRelease = [this, track](display::DisplayObject& view, QPointF, QPointF, QPointF,
                                         display::TouchEvent& event) {
        if (const auto* touch = event.touchOn(&view))
            track(touch->position);
        if (!_handleMoved)
            toggle();
        else if (x() < 0)
            collapse();
        else
            checkCollapsedStatus();
    };
    DragUtil::dragUntilRelease(handle, {this, onMove}, {this, onRelease}, false);
}

// Lays out everything from `_width` and the background's height. Until the panel is built just the
// line is placed, as the other parts do not exist.
void HTMLPanel::alignComponents() {
    if (isDisposed())
        return;
    const double webviewWidth = _width - _editor->webviewPaddingRight();
    // height() includes the bottom margin, so this is the lower edge of the background, from which
    // the button row is measured.
    const double panelBottom = height() - _marginBottom;
    const double webviewHeight = panelBottom - _editor->webviewPaddingTop() - _editor->webviewPaddingBottom();
    _line->setPosition(0, webviewHeight + _editor->webviewPaddingTop());
    _line->setSize(std::max(1.0, webviewWidth), s(2));
    if (!_isBuilt)
        return;
    _handle->setHeight(panelBottom);
    _handle->setPosition(webviewWidth + s(6), 0);
    // The tab is placed by the handle's width on the next line, so the handle has to be up to date
    // first.
    _handle->validate();
    _tab->setPosition(_handle->x() + _handle->width() + s(6), 0);

    // Builds the row from left to right, each part starting from the right edge of the one before,
    // which is why the labels are set and the buttons validated first. A panel that is not
    // editable places the read button alone, the others being invisible.
    const auto place = [&](bool iconsOnly) {
        _discardButton->setLabel(iconsOnly ? " " : term("component::htmlpanel_discard"));
        _editButton->setLabel(iconsOnly ? " " : term(editMode() ? "END_TEXT_EDIT" : "START_TEXT_EDIT"));
        _readButton->setLabel(iconsOnly ? " " : term(isReadingAloud() ? "stop_reading" : "read_text"));
        for (const auto& button : {_discardButton, _editButton, _readButton})
            button->validate();
        // With icons only, the separators follow their buttons at once; edit and read aloud keep their distance.
        const double gap = iconsOnly ? 0 : s(20);
        const auto bottomAt = [&](display::DisplayObject& object, double x) {
            object.setPosition(x, panelBottom - s(20) - object.height());
        };
        if (!_editable) {
            bottomAt(*_readButton, s(20));
            return;
        }
        bottomAt(*_discardButton, s(20));
        bottomAt(*_separator1, _discardButton->x() + _discardButton->width() + gap);
        _separator1->setHeight(_discardButton->height());
        bottomAt(*_editButton, _separator1->x() + _separator1->width() + s(20));
        bottomAt(*_separator2, _editButton->x() + _editButton->width() + gap);
        _separator2->setHeight(_editButton->height());
        bottomAt(*_readButton, _separator2->x() + _separator2->width() + s(20));
    };
    // Tries the row with its labels and does it again with icons alone when it is too wide. At
    // scale 1 a panel of 400 has a line of 350, so a row that ends beyond 340 loses its labels.
    place(false);
    if (_readButton->x() + _readButton->width() > _line->width() - s(10))
        place(true);
    const QRectF area = _background->boundsIn(this);
    _spinner->setPosition(std::round(area.center().x()), std::round(area.center().y()));
}

// Replaces a slide under way, whose end callback is dropped. The target is kept because hide()
// needs to know where an unfinished slide was heading.
void HTMLPanel::slideTo(double targetX, Callback<> onEnd) {
    stopSlide();
    _slideTarget = targetX;
    _onSlideEnd = std::move(onEnd);
    const auto step = [this](const Ref<Object>&) { onSlideStep(); };
    const auto end = [this](const Ref<Object>&) { onSlideEnd(); };
    _slide =
        TweenUtil::animate(Weak<Object>(this), "x", targetX, SlideSeconds, {this, end}, 0ms, "easeInOut", {this, step});
}

// The end callback is thrown away, not run, so a caller that cuts a slide short has to settle the
// flags itself, as show() does with `_isHiding`.
void HTMLPanel::stopSlide() {
    if (const auto slide = std::exchange(_slide, nullptr))
        slide->destroy();
    _onSlideEnd = {};
}

// The tween changes x alone. Each step therefore places the parts, makes the web view follow and
// tells listeners that the panel's edge has moved.
void HTMLPanel::onSlideStep() {
    alignComponents();
    _editor->setIsDirty(true);
    _editor->renderWebview();
    notifyResize();
}

void HTMLPanel::onSlideEnd() {
    // Cleared before the callback and the COMPLETE listeners run, since collapse(), expand() and
    // toggle() do nothing while a slide is set.
    _slide = nullptr;
    // Holds the panel until the method ends, even if the callback or a listener lets go of the
    // last other reference.
    const auto self = ref(this);
    // Taken out of the member before it is called, so it runs once, and a slide started from
    // within it can store a callback of its own.
    if (const auto then = std::exchange(_onSlideEnd, {}))
        then();
    alignComponents();
    dispatch(COMPLETE);
}

void HTMLPanel::notifyResize() {
    dispatch(RESIZE);
    NotificationCenter::dispatchEvent(this, NotificationCenter::ON_HTML_PANEL_RESIZE);
}

void HTMLPanel::hide() {
    if (_isHidden || _isHiding)
        return;
    _isHiding = true;
    // Where the panel comes back to: a slide that was under way counts as arrived.
    _lastX = _slide ? _slideTarget : x();
    // Comes after `_lastX` is taken, since stopping clears `_slide`. A panel caught at -200 on its
    // way to 0 thus comes back to 0.
    stopSlide();
    // The panel counts as hidden, and turns invisible, when the slide arrives. If show()
    // interrupts it, this callback does not run.
    slideTo(hiddenX(), {this, [this] {
                            _isHiding = false;
                            _isHidden = true;
                            setVisible(false);
                            notifyResize();
                        }});
}

void HTMLPanel::hideImmediately() {
    if (_isHidden)
        return;
    _lastX = x();
    setX(hiddenX());
    _editor->setIsDirty(true);
    _editor->renderWebview();
    setVisible(false);
}

// Turns a hide under way around, but leaves any other slide alone. A panel hidden while collapsed
// has a negative `_lastX`, such as -350 at scale 1: by default of that place it returns as the
// same strip, and with `expandIfNecessary` it opens fully.
void HTMLPanel::show(bool expandIfNecessary) {
    if (_isHiding)
        stopSlide();
    else if (_slide)
        return;
    // Must precede updateSize(), because onStageResize does nothing while the panel is hidden.
    _isHidden = false;
    _isHiding = false;
    setVisible(true);
    updateSize();
    if (expandIfNecessary && (!_lastX || *_lastX < 0)) {
        expand();
        return;
    }
    slideTo(_lastX.value_or(0));
    setFocus();
}

// Leaves a strip of 50 design units on the stage. When the slide ends, the panel shrinks to its
// minimum width with its right edge unmoved: at scale 1 a panel of 600 slides to -550, then
// becomes 400 wide at -350.
void HTMLPanel::collapse() {
    if (_slide)
        return;
    _isCollapsed = true;
    slideTo(-_width + s(50), {this, [this] {
                                  setWidth(_minWidth);
                                  setX(-_minWidth + s(50));
                              }});
}

void HTMLPanel::expand() {
    if (_slide)
        return;
    _isCollapsed = false;
    setVisible(true);
    // A negative place was remembered from a collapsed or half-hidden panel, so the panel opens at
    // the stage's edge instead.
    if (!_lastX || *_lastX < 0)
        _lastX = 0;
    setWidth(_lastWidth);
    // Gives the wide panel the same visible strip of 50 design units that the collapsed one had,
    // so the slide starts without a jump.
    setX(-_width + s(50));
    alignComponents();
    slideTo(*_lastX);
    setFocus();
}

void HTMLPanel::toggle() {
    if (_slide)
        return;
    if (_isCollapsed)
        return expand();
    // Has to come before collapse(), which replaces both the width and the place that expand()
    // will need.
    rememberExpandedState();
    collapse();
}

void HTMLPanel::rememberExpandedState() {
    if (x() <= -_minWidth)
        return;
    if (_width >= _minWidth)
        _lastWidth = int(_width);
    _lastX = x();
}

// The width is capped at the stage's. A panel that would become narrower than the minimum is
// moved, not shrunk: with a minimum of 400, a width of 410 at x 0 and a delta of -30, x becomes
// -30 and the width stays 410. Pulled right again by 10, it first moves back to -20, and grows
// only once x is 0.
void HTMLPanel::resizeBy(double delta) {
    const double newWidth = std::min(_width + delta, nativeStage().stageWidth());
    if (newWidth < _minWidth) {
        setX(x() + delta);
    } else if (x() < 0) {
        setX(x() + delta);
    } else if (x() > 0) {
        setWidth(newWidth - x());
        setX(0);
    } else {
        setWidth(newWidth);
    }
    alignComponents();
    _editor->renderWebview();
    notifyResize();
}

void HTMLPanel::checkCollapsedStatus() {
    _isCollapsed = x() == -_editor->webviewBounds().width();
}

// A hidden panel ignores the stage's changes; show() makes up for them through updateSize().
void HTMLPanel::onStageResize() {
    if (_isHidden)
        return;
    setY(LumetraTabBar::BOTTOM());
    setHeight(nativeStage().stageHeight() - y());
    alignComponents();
    _editor->renderWebview();
}

// Takes the height down by 1 and renders, then lets onStageResize set the full height, so the web
// view meets a changed size even when the final one equals the old.
void HTMLPanel::updateSize() {
    setHeight(height() - 1);
    _editor->renderWebview();
    onStageResize();
}

void HTMLPanel::setWidth(double width) {
    _width = std::round(width);
    _editor->setWidth(_width);
    _background->setWidth(_width);
    // The spinner is the last part that build() makes, so its presence means that all parts can be
    // placed. construct() calls this method earlier.
    if (_spinner)
        alignComponents();
}

double HTMLPanel::height() const {
    return _background->height() + _marginBottom;
}

void HTMLPanel::setHeight(double height) {
    _editor->setHeight(height - _marginBottom);
    _background->setHeight(height - _marginBottom);
    if (_spinner)
        alignComponents();
}

void HTMLPanel::setMarginBottom(double margin) {
    // Read before the margin changes, since height() adds the margin in. With a total of 800 and a
    // margin going from 0 to 100, the background shrinks to 700 and the total stays 800; read
    // afterwards, it would come out as 900.
    const double total = height();
    _marginBottom = margin;
    setHeight(total);
    updateSize();
}

void HTMLPanel::setVisible(bool visible) {
    IHTMLPanel::setVisible(visible);
    _editor->setIsDirty(true);
    _editor->renderWebview();
}

// Where the free part of the stage begins: 0 for a hidden panel or one wholly beyond the left
// edge. The web view is rendered first so that its bounds match the panel's present place.
double HTMLPanel::right() const {
    if (_isHidden)
        return 0;
    _editor->renderWebview();
    const double edge = _editor->webviewBounds().right();
    return edge < 0 ? 0 : edge;
}

// Taking the right to edit away also ends edit mode, but granting it does not start edit mode. The
// parts may still be null when construct() calls this.
void HTMLPanel::setEditable(bool editable) {
    _editable = editable;
    if (!editable && _editor->editMode())
        _editor->setEditMode(false);
    for (const Ref<display::DisplayObject>& part : std::initializer_list<Ref<display::DisplayObject>>{
             _discardButton, _editButton, _separator1, _separator2, _line})
        if (part)
            part->setVisible(editable);
    followMode();
}

bool HTMLPanel::editMode() const {
    return _editor->editMode();
}

// On a panel that is not editable, a request for edit mode leaves the editor in view mode.
void HTMLPanel::setEditMode(bool editMode) {
    _editor->setEditMode(_editable && editMode);
    followMode();
}

void HTMLPanel::followMode() {
    // The edit button's icon, like its label, names what a press does in the mode the panel is in, however it got
    // there.
    if (_isBuilt)
        updateLabels();
    else if (stage())
        alignComponents();
}

void HTMLPanel::setFocus() {
    if (_editable)
        _editor->setFocus();
}

void HTMLPanel::toggleEditMode() {
    setEditMode(!editMode());
    updateSize();
}

void HTMLPanel::confirmDiscard() {
    Modal::confirm(term("CLOSE_AND_DELETE_ANNOTATIONS_QUESTION"),
                   {this,
                    [this] {
                        // The editor's events for this reach the panel's own listeners through the
                        // forwarding set up in construct().
                        _editor->clear();
                        hide();
                    }},
                   {}, {}, Word::YES(), Word::NO());
}

bool HTMLPanel::isReadingAloud() const {
    return _speaker && _speaker->isTalking();
}

void HTMLPanel::toggleReading() {
    if (isReadingAloud())
        stopReading();
    else
        startReading();
}

// Reads the selection if there is one, else the whole stored document. The former speaker is let
// go first, so its late events cannot reset the label of the new reading.
void HTMLPanel::startReading() {
    releaseSpeaker();
    const QString selected = _editor->getSelectedContent();
    const QString text = plainText(selected.isEmpty() ? _editor->getContent() : selected);
    _speaker = speak(text, SpeechTurn::New, true);
    if (_speaker) {
        // A finished and a cancelled reading end the same way. speak() may return nothing, in
        // which case the label simply stays at reading being off.
        for (const auto& type : {ISpeaker::COMPLETE, ISpeaker::CANCEL})
            _speaker->on(type, this, [this] {
                // Comes before updateLabels(), which asks isReadingAloud() and so needs the
                // speaker gone.
                releaseSpeaker();
                updateLabels();
                onStageResize();
            });
    }
    updateLabels();
    onStageResize();
}

// Asks the speaker to stop and no more; the reference and the label change when it reports
// COMPLETE or CANCEL.
void HTMLPanel::stopReading() {
    if (isReadingAloud())
        _speaker->stop();
}

void HTMLPanel::releaseSpeaker() {
    if (const auto speaker = std::exchange(_speaker, nullptr))
        speaker->offAll(this);
}

QString HTMLPanel::readAloudLabel() const {
    return isReadingAloud() ? "stop_reading" : "read_text";
}

void HTMLPanel::updateLabels() {
    if (!_isBuilt)
        return;
    _editButton->editIcons().normal = icon(editMode() ? "html-edit-end" : "html-edit-start", LabelColor);
    _readButton->editIcons().normal = icon(isReadingAloud() ? "html-speech-on" : "html-speech-off", LabelColor);
    _readButton->setIsSpeechEnabled(!isReadingAloud());
    alignComponents();
}

// Returns the state and also keeps a copy, which restoreState uses when it is called without one.
HTMLPanelMemento HTMLPanel::storeState() {
    HTMLPanelMemento memento{visible(), _isHidden, x(), _width, _editor->getContent(), _editor->webviewBounds(),
                             _lastX,    _lastWidth};
    _memento = memento;
    return memento;
}

void HTMLPanel::restoreState(const std::optional<HTMLPanelMemento>& state) {
    // A state that is passed in wins over the kept one. The kept one is dropped at the end in both
    // cases, so a second call without a state does nothing.
    const auto memento = state ? state : _memento;
    if (!memento)
        return;
    setX(memento->x);
    setWidth(memento->width);
    setVisible(memento->visible);
    _lastX = memento->lastX;
    _lastWidth = memento->lastWidth;
    _isHidden = memento->isHidden;
    // Set after the width and visibility, whose setters resize or render the editor themselves.
    _editor->setWebviewBounds(memento->webviewBounds);
    _editor->setContent(memento->content);
    _editor->setIsDirty(true);
    _memento.reset();
}

void HTMLPanel::setContent(const QString& html) {
    _editor->setContent(html);
}

QString HTMLPanel::getContent() const {
    return _editor->getContent();
}

// Asks the page itself, so the callback may come later, whereas getContent() returns the stored
// document at once.
void HTMLPanel::getEditorsContent(ContentCallback callback) {
    _editor->getEditorsContent(std::move(callback));
}

// The slide and the speaker go first, so that neither calls into a panel half taken down.
// Disposing of the editor answers the requests for the document that still wait, so their
// callbacks can run from here.
void HTMLPanel::onDispose() {
    stopSlide();
    releaseSpeaker();
    // Both stages may be going already.
    if (const auto keys = _keyStage.lock())
        keys->offAll(this);
    disposeAndClear(_editor);
    IHTMLPanel::onDispose();
}

} // namespace lm
