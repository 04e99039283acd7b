/*
 * Builds the two tool strips for drawing: one with the drawing, recording and remote buttons in
 * three layouts, and one for playback with a position slider. The drawing strip keeps its buttons
 * in two lists of its own; layout() copies those not excluded into the groups of the base Toolbar,
 * which then arranges them. A change of order, group or exclusion therefore edits the lists and
 * calls layout() again. The remote button opens and cancels a connector panel, and notifications
 * switch the button off when a connection is cancelled. A memento carries the chosen tools, colour
 * and size.
 */
#include "drawing/drawings_toolbar.h"

#include "controls/widgets/ui_slider.h"
#include "drawing/remote/remote_connector_panel.h"
#include "drawing/toolbar/brush_size_button.h"
#include "drawing/toolbar/color_picker.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/designpatterns/unique_id.h"
#include "foundation/globals/globals.h"
#include "foundation/util/system.h"
#include "platform/core/property_table.h"
#include "platform/display/quad.h"
#include "platform/display/stage.h"
#include "player/buttons/player_time_display.h"
#include "services/lang/term.h"
#include "services/lang/word.h"

namespace lm::drawing {

namespace {

// The brush and the shape button are both created under this name, which puts them in one tool
// group.
const QString ToolGroup = QStringLiteral("drawingsToolsbar");

} // namespace

// The table is built on the first call and then shared by all mementos. It holds pointers to
// members, not values, so one table fits each instance.
const PropertyTable& DrawingsToolbarMemento::properties() const {
    static const PropertyTable table{Object::properties(),
                                     {
                                         property("color", &DrawingsToolbarMemento::color),
                                         property("btnBrushId", &DrawingsToolbarMemento::btnBrushId),
                                         property("btnShapeId", &DrawingsToolbarMemento::btnShapeId),
                                         property("btnBrushSize", &DrawingsToolbarMemento::btnBrushSize),
                                         property("isBtnEraseSelected", &DrawingsToolbarMemento::isBtnEraseSelected),
                                         property("isBtnBrushSelected", &DrawingsToolbarMemento::isBtnBrushSelected),
                                         property("isBtnShapeSelected", &DrawingsToolbarMemento::isBtnShapeSelected),
                                     }};
    return table;
}

// --- the drawing toolbar ---

DrawingsToolbar::DrawingsToolbar(unsigned layout)
    : Toolbar(layout == WHITEBOARD_DRAWING_TOOLS ? "horizontal" : "vertical"), _layout(layout) {}

// The order matters: the buttons come first, then the lists that hold them, and setToolbarLayout
// last, because it uses the buttons, the lists and both list pointers.
void DrawingsToolbar::construct() {
    Toolbar::construct();
    _id = UNIQUE_ID::create("DrawingsToolbar");
    const double s = uiScale();
    const bool desktop = System::isDesktop();

    _btnRemote = createButtonInFirstGroup("drawing-remote", true);
    _btnRemote->setSelectedIconColor(0xDD3737);
    _btnRemote->setSelectedIconTexture("drawing-remote");
    _btnRemote->on(kit::Control::CHANGE, this, &DrawingsToolbar::onRemoteSwitch);
    // This button gets a plain square of 30 scaled units as its icon instead of a named texture.
    // It starts disabled, and like the record button it is visible only on the desktop.
    _btnStop = createButtonInFirstGroup(Ref<display::DisplayObject>(make<display::Quad>(30 * s, 30 * s, 0xFFFFFF)));
    _btnStop->setDefaultIconColor(0xFFFFFF);
    _btnStop->setIsEnabled(false);
    _btnStop->setVisible(desktop);
    _btnRecord = createButtonInFirstGroup("drawing-record");
    _btnRecord->setVisible(desktop);

    _btnUndo = createButtonInSecondGroup("drawing-undo");
    _btnRedo = createButtonInSecondGroup("drawing-redo");
    _btnColorPicker = make<ToolbarColorPickerButton>();
    _btnColorPicker->setBorderColor(borderColor());
    addButtonToSecondGroup(_btnColorPicker);
    // Both handlers store the colour but send different events: ON_COLOR_CHANGE while it changes
    // and ON_COLOR_PICK when the interaction ends. A listener can thus tell a passing colour from
    // the final one.
    _btnColorPicker->on(kit::Control::CHANGE, this, [this] {
        _color = _btnColorPicker->color();
        dispatch(ToolbarEventType::ON_COLOR_CHANGE, _color);
    });
    _btnColorPicker->on(kit::Control::END_INTERACTION, this, [this] {
        _color = _btnColorPicker->color();
        dispatch(ToolbarEventType::ON_COLOR_PICK, _color);
    });
    _btnBrushSize = make<ToolbarBrushSizeButton>();
    _btnBrushSize->setBorderColor(borderColor());
    addButtonToSecondGroup(_btnBrushSize);
    _btnBrush = createButtonInSecondGroup("drawing-pen", true, ToolGroup);
    // The ids of the brush and shape buttons stand for the chosen tool. getMemento stores them and
    // restoreFromMemento picks the sub button by them, so renaming "erase" or "rectangle" would
    // break the link to mementos that hold the old name.
    _btnBrush->setId("brush");
    _btnBrush->setSpeech(term("DRAWING_PEN"));
    _btnBrush->addGroupButton("drawing-erase", "erase")->setSpeech(term("DRAWING_ERASER"));
    _btnBrush->setIsSelected(true);
    _btnShape = createButtonInSecondGroup("drawing-line", true, ToolGroup);
    _btnShape->setId("line");
    _btnShape->setSpeech(term("DRAWING_LINE"));
    _btnShape->addGroupButton("drawing-rectangle", "rectangle")->setSpeech(term("DRAWING_RECTANGLE"));
    _btnShape->addGroupButton("drawing-ellipse", "ellipse")->setSpeech(term("DRAWING_ELLIPSE"));
    _btnNew = createButtonInSecondGroup("drawing-new");
    // The buttons show only pictures, so the screen reader needs their names.
    _btnRemote->setSpeech(term("DRAWING_REMOTE"));
    _btnStop->setSpeech(Word::STOP_RECORDING());
    _btnRecord->setSpeech(Word::RECORD_ANIMATION());
    _btnUndo->setSpeech(term("DRAWING_UNDO"));
    _btnRedo->setSpeech(term("DRAWING_REDO"));
    _btnColorPicker->setSpeech(Word::COLOR());
    _btnBrushSize->setSpeech(term("DRAWING_BRUSH_SIZE"));
    _btnNew->setSpeech(term("DRAWING_CLEAR"));

    _timeDisplay = addChild(make<player::PlayerTimeDisplay>());
    _timeDisplay->setColor(0x990000);
    _timeDisplay->setVisible(isHorizontal());

    // These lists are the full set of buttons. layout() fills the strip from them and onDispose
    // goes through them, so a new button has to be entered here and in resetButtonsOrder.
    _firstList = {_btnRemote, _btnRecord, _btnStop};
    _secondList = {_btnUndo, _btnRedo, _btnColorPicker, _btnBrushSize, _btnBrush, _btnShape, _btnNew};
    _first = &_firstList;
    _second = &_secondList;
    // Both ways of cancelling end in the same handler, so the remote button does not stay selected
    // without a connection.
    NotificationCenter::addEventListener(NotificationCenter::RC_CANCEL, this, &DrawingsToolbar::unselectRemote);
    NotificationCenter::addEventListener(NotificationCenter::RC_ON_CANCELED_CONNECTION, this,
                                         &DrawingsToolbar::unselectRemote);
    setToolbarLayout(_layout);
}

// Each known layout starts from an empty exclusion list and sets both list pointers, so nothing
// from the layout before stays in force. An unknown value is stored and laid out, but order,
// labels and direction stay as they were.
void DrawingsToolbar::setToolbarLayout(unsigned value) {
    _layout = value;
    switch (value) {
    case MODULE_DRAWING_TOOLS:
        // Each of the ten calls below that exclude or move a button ends in layout(). With the
        // flag off those return at once, and the layout() at the end of the method takes in all
        // the changes together.
        _autoLayout = false;
        // The drawing tools lead here. The other list holds just the three buttons excluded below,
        // so the second group ends up empty.
        _first = &_secondList;
        _second = &_firstList;
        _excluded.clear();
        excludeButton(*_btnRemote);
        excludeButton(*_btnStop);
        excludeButton(*_btnRecord);
        // Positions are given in rising order, so each move leaves the buttons already placed
        // where they are. The result is undo, redo, new, shape, brush, size, colour.
        setButtonOrderPosition(*_btnUndo, 0);
        setButtonOrderPosition(*_btnRedo, 1);
        setButtonOrderPosition(*_btnNew, 2);
        setButtonOrderPosition(*_btnShape, 3);
        setButtonOrderPosition(*_btnBrush, 4);
        setButtonOrderPosition(*_btnBrushSize, 5);
        setButtonOrderPosition(*_btnColorPicker, 6);
        _autoLayout = true;
        setButtonLabel(*_btnRecord, {});
        setDirection("vertical");
        break;
    case WHITEBOARD_DRAWING_TOOLS:
        _excluded.clear();
        _first = &_firstList;
        _second = &_secondList;
        excludeButton(*_btnRemote);
        // Brings back the standard order, which the module layout may have changed.
        resetButtonsOrder();
        setButtonLabel(*_btnStop, Word::STOP_RECORDING().toUpper());
        setButtonLabel(*_btnRecord, Word::RECORD_ANIMATION().toUpper());
        setDirection("horizontal");
        break;
    case CONTROLLER_DRAWING_TOOLS:
        // Emptying the exclusions is what brings the remote button back after one of the other
        // layouts.
        _excluded.clear();
        _first = &_firstList;
        _second = &_secondList;
        resetButtonsOrder();
        setButtonLabel(*_btnStop, {});
        setButtonLabel(*_btnRecord, {});
        _btnRecord->resetSize();
        setDirection("vertical");
        break;
    default: break;
    }
    // A vertical strip hides the time display, while a horizontal one leaves its visibility as it
    // was.
    if (_timeDisplay)
        _timeDisplay->setVisible(isHorizontal() && _timeDisplay->visible());
    layout();
}

void DrawingsToolbar::setButtonLabel(ToolbarButton& button, const QString& label) {
    // A label gets 40 scaled units on its left and right, which is 80 each at a scale of 2.
    // Without a label the padding drops to 0 and the size is reset, so no room is left over from
    // an earlier text.
    const double pad = label.isEmpty() ? 0 : 40 * uiScale();
    auto padding = button.padding();
    padding.left = padding.right = pad;
    button.setPadding(padding);
    button.setLabel(label);
    if (label.isEmpty())
        button.resetSize();
}

void DrawingsToolbar::setColor(const Color& color) {
    _color = color;
    _btnColorPicker->setColor(color);
    _btnBrushSize->setColor(color);
}

// The index counts within the button's own list, after the button has been taken out: in A B C D,
// moving A to 2 gives B C A D. A button in neither list is ignored.
void DrawingsToolbar::setButtonOrderPosition(ToolbarButton& button, int index) {
    for (auto* list : {&_firstList, &_secondList}) {
        const auto found = std::ranges::find_if(*list, [&](const auto& item) { return item.get() == &button; });
        if (found == list->end())
            continue;
        // This copy keeps a reference to the button while it is in neither list.
        const auto held = *found;
        list->erase(found);
        // The size is read after the erase, so the highest index allowed puts the button at the
        // end. A negative index puts it at the front.
        const auto at = std::clamp(index, 0, static_cast<int>(list->size()));
        list->insert(list->begin() + at, held);
        layout();
        return;
    }
}

void DrawingsToolbar::resetButtonsOrder() {
    // This is the order in which construct fills the lists. A button left out here would drop out
    // of both lists on the next reset.
    const std::vector<ToolbarButton*> order = {
        _btnRemote.get(),      _btnRecord.get(),    _btnStop.get(),  _btnUndo.get(),  _btnRedo.get(),
        _btnColorPicker.get(), _btnBrushSize.get(), _btnBrush.get(), _btnShape.get(), _btnNew.get()};
    // Positions count on across both lists: each button goes back to its place in its own list.
    List all;
    for (auto* list : {&_firstList, &_secondList})
        all.insert(all.end(), list->begin(), list->end());
    const auto inFirst = [this](ToolbarButton* button) {
        return button == _btnRemote.get() || button == _btnRecord.get() || button == _btnStop.get();
    };
    // The copy in "all" still holds a reference to each button, so clearing the lists releases
    // none of them.
    _firstList.clear();
    _secondList.clear();
    for (auto* button : order) {
        const auto found = std::ranges::find_if(all, [&](const auto& item) { return item.get() == button; });
        if (found != all.end())
            (inFirst(button) ? _firstList : _secondList).push_back(*found);
    }
    layout();
}

void DrawingsToolbar::switchGroups() {
    // Only the pointers change places; each button stays in its own list. The next known layout
    // given to setToolbarLayout sets the pointers again.
    std::swap(_first, _second);
    layout();
}

void DrawingsToolbar::excludeButton(ToolbarButton& button) {
    // A button is entered at most once. It also keeps its place in its list, so includeButton
    // brings it back where it was.
    if (std::ranges::none_of(_excluded, [&](const auto& item) { return item.get() == &button; }))
        _excluded.push_back(&button);
    layout();
}

void DrawingsToolbar::includeButton(ToolbarButton& button) {
    std::erase_if(_excluded, [&](const auto& item) { return item.get() == &button; });
    layout();
}

// Goes through the groups, not the lists, and keeps only buttons that are children of this strip
// and visible. The casts are there because this const method needs the groups' accessors; nothing
// is changed through them.
std::vector<ToolbarButton*> DrawingsToolbar::shownButtons() const {
    std::vector<ToolbarButton*> shown;
    for (const auto* group :
         {&const_cast<DrawingsToolbar*>(this)->firstGroup(), &const_cast<DrawingsToolbar*>(this)->secondGroup()})
        for (const auto& button : *group)
            if (button->parent() == this && button->visible())
                shown.push_back(button.get());
    return shown;
}

void DrawingsToolbar::layout() {
    // Nothing is laid out while changes are being gathered, during disposal, or before the last
    // button has been made.
    if (!_autoLayout || _isDisposing || !_btnNew)
        return;
    const auto isExcluded = [this](const Ref<ToolbarButton>& button) {
        return std::ranges::any_of(_excluded, [&](const auto& item) { return item.get() == button.get(); });
    };
    // The group is emptied and filled again on each pass, so a change made to a group alone is
    // lost; the lists decide. An excluded button is hidden as well as left out.
    const auto fill = [&](std::vector<Ref<ToolbarButton>>& group, const List& list) {
        group.clear();
        for (const auto& button : list) {
            if (isExcluded(button))
                hideButton(*button);
            else
                group.push_back(button);
        }
    };
    fill(firstGroup(), *_first);
    fill(secondGroup(), *_second);
    Toolbar::layout();
}

namespace {
/// The time display beside the first group, with its gap: "00:00" in its font, or about that before it has a text.
double timeDisplayRoom(const display::DisplayObject* display, double scale) {
    // At scale 1 a display 60 wide counts as 110 and gives 140 with the gap, while one 150 wide
    // gives 180. Without a display no room is kept.
    return display ? std::max(display->width(), 110 * scale) + 30 * scale : 0;
}
} // namespace

double DrawingsToolbar::roomAfterFirstGroup() const {
    return _layout == WHITEBOARD_DRAWING_TOOLS ? timeDisplayRoom(_timeDisplay.get(), uiScale()) : 0;
}

double CanvasAnimationPlaybackToolbar::roomAfterFirstGroup() const {
    return timeDisplayRoom(_timeDisplay.get(), uiScale());
}

void DrawingsToolbar::align() {
    Toolbar::align();
    if (!stage() || !_timeDisplay)
        return;
    const double s = uiScale();
    // The base has to align the buttons first, since this place is derived from the stop button.
    // At scale 1, with the button at y 0 and 60 high and a display 25 high, y becomes floor(17.5)
    // + 4 = 21.
    _timeDisplay->setPosition(_btnStop->x() + _btnStop->frameWidth() + 20 * s,
                              _btnStop->y() + std::floor((_btnStop->frameHeight() - _timeDisplay->height()) / 2) +
                                  4 * s);
    // The last child is drawn on top, so the buttons do not cover the time.
    setChildIndex(_timeDisplay, numChildren() - 1);
}

void DrawingsToolbar::onRemoteSwitch() {
    const auto connector = _connector.lock();
    // The panel is held weakly and may be gone, disposed or on its way out; in each case it no
    // longer counts as up.
    const bool isUp = connector && !connector->isDisposed() && !connector->isClosing();
    if (_btnRemote->isSelected()) {
        // Selecting while a panel is up opens no second one.
        if (!isUp)
            _connector = RemoteConnectorPanel::show();
    } else if (isUp) {
        connector->cancel();
    } else {
        // With no panel to cancel, the cancellation is announced directly. This toolbar hears it
        // too, but unselectRemote returns early because the button is already off.
        NotificationCenter::dispatchEvent(this, NotificationCenter::RC_CANCEL);
    }
}

void DrawingsToolbar::unselectRemote() {
    if (!_btnRemote || !_btnRemote->isSelected())
        return;
    // The handler is off during the change. Otherwise onRemoteSwitch would take it for a user's
    // switch and cancel the connection again.
    _btnRemote->off(kit::Control::CHANGE, this);
    _btnRemote->setIsSelected(false);
    _btnRemote->on(kit::Control::CHANGE, this, &DrawingsToolbar::onRemoteSwitch);
}

Ref<DrawingsToolbarMemento> DrawingsToolbar::getMemento() const {
    auto memento = make<DrawingsToolbarMemento>();
    memento->color = _color;
    memento->btnBrushId = _btnBrush->id();
    memento->btnShapeId = _btnShape->id();
    memento->btnBrushSize = _btnBrushSize->value();
    // This follows the brush button's id alone, so it can be true while the shape button is the
    // selected one. Restoring does not read it; btnBrushId brings the eraser back.
    memento->isBtnEraseSelected = _btnBrush->id() == "erase";
    memento->isBtnBrushSelected = _btnBrush->isSelected();
    memento->isBtnShapeSelected = _btnShape->isSelected();
    return memento;
}

void DrawingsToolbar::restoreFromMemento(const Ref<DrawingsToolbarMemento>& memento) {
    if (!memento)
        return;
    // The colour is cloned so that the toolbar does not work on the memento's own.
    setColor(memento->color.clone());
    _btnBrush->setIsSelected(memento->isBtnBrushSelected);
    _btnShape->setIsSelected(memento->isBtnShapeSelected);
    _btnBrush->selectSubButton(memento->btnBrushId);
    _btnShape->selectSubButton(memento->btnShapeId);
    _btnBrushSize->setValue(memento->btnBrushSize);
}

void DrawingsToolbar::onDispose() {
    // A second call returns here, and the flag also makes layout() do nothing from now on.
    if (std::exchange(_isDisposing, true))
        return;
    // The listeners go before the connector is cancelled below, so a notification from that cancel
    // cannot reach a toolbar that is being taken apart.
    NotificationCenter::removeEventListener(NotificationCenter::RC_CANCEL, this);
    NotificationCenter::removeEventListener(NotificationCenter::RC_ON_CANCELED_CONNECTION, this);
    if (_btnRemote)
        _btnRemote->off(kit::Control::CHANGE, this);
    // The connector belongs to this switch: left open, it would wait over the next overlay for good.
    if (const auto connector = _connector.lock(); connector && !connector->isDisposed())
        connector->cancel();
    _connector = nullptr;
    if (_btnColorPicker) {
        _btnColorPicker->off(kit::Control::CHANGE, this);
        _btnColorPicker->off(kit::Control::END_INTERACTION, this);
    }
    // Excluded buttons are off the strip, so the strip's disposal would not reach them.
    for (auto* list : {&_firstList, &_secondList})
        for (const auto& button : *list)
            button->dispose();
    _firstList.clear();
    _secondList.clear();
    _excluded.clear();
    Toolbar::onDispose();
}

// --- the playback toolbar ---

CanvasAnimationPlaybackToolbar::CanvasAnimationPlaybackToolbar(const QString& direction) : Toolbar(direction) {}

void CanvasAnimationPlaybackToolbar::construct() {
    Toolbar::construct();
    const double s = uiScale();
    setIsOpen(false);
    _btnPlay = createButtonInFirstGroup("drawing-play");
    _btnPause = createButtonInFirstGroup("drawing-pause");
    _btnSave = createButtonInSecondGroup("drawing-save");
    _btnDiscard = createButtonInSecondGroup("drawing-discard");
    const bool horizontal = isHorizontal();
    for (const auto& [button, text] :
         std::initializer_list<std::pair<ToolbarButton*, QString>>{{_btnPlay.get(), Word::PLAY_ANIMATION()},
                                                                   {_btnPause.get(), Word::PAUSE_PLAYBACK()},
                                                                   {_btnSave.get(), Word::SAVE()},
                                                                   {_btnDiscard.get(), Word::DISCARD_RECORDING()}}) {
        // Only a horizontal strip has room for texts; a vertical one shows the icons alone.
        if (horizontal) {
            auto padding = button->padding();
            padding.left = padding.right = 40 * s;
            button->setPadding(padding);
            button->setLabel(text.toUpper());
        }
    }
    _slider = make<UISlider>(true);
    _slider->setSpeech(Word::POSITION());
    _slider->minimumTrackMinTouchHeight = _slider->maximumTrackMinTouchHeight = 10 * s;
    _slider->setMinimum(0);
    // The range 0 to 1 is a placeholder until setTotalTime gives the length.
    _slider->setMaximum(1);
    _slider->setValue(0);
    _slider->setLiveDragging(true);
    _slider->setVisible(horizontal);
    addChild(_slider);
    _timeDisplay = addChild(make<player::PlayerTimeDisplay>());
    _timeDisplay->setVisible(horizontal);
    _timeDisplay->setMilliSeconds(0);
    // There is nothing to pause before playback starts; setPlayState enables the button.
    _btnPause->setIsEnabled(false);
}

void CanvasAnimationPlaybackToolbar::setTotalTime(std::uint32_t milliseconds) {
    _totalTime = milliseconds;
    // The slider counts in milliseconds, so its value is the position in the animation.
    _slider->setMaximum(milliseconds);
    _slider->setVisible(isHorizontal());
}

// During playback only pausing is possible. Saving and discarding have to wait for setPauseState,
// which turns all four buttons the other way.
void CanvasAnimationPlaybackToolbar::setPlayState() {
    _btnPlay->setIsEnabled(false);
    _btnPause->setIsEnabled(true);
    _btnSave->setIsEnabled(false);
    _btnDiscard->setIsEnabled(false);
}

void CanvasAnimationPlaybackToolbar::setPauseState() {
    _btnPlay->setIsEnabled(true);
    _btnPause->setIsEnabled(false);
    _btnSave->setIsEnabled(true);
    _btnDiscard->setIsEnabled(true);
}

// Only the shown position goes back to 0; the total time and the state of the buttons stay.
void CanvasAnimationPlaybackToolbar::reset() {
    _slider->setValue(0);
    _timeDisplay->setMilliSeconds(0);
}

void CanvasAnimationPlaybackToolbar::align() {
    Toolbar::align();
    // The base class can align the strip before construct has made the slider.
    if (!_slider)
        return;
    setChildIndex(_slider, numChildren() - 1);
    if (auto* root = stage()) {
        _slider->setWidth(root->stageSize().width());
        // The slider is validated after its new width is set, so that the height read next is up
        // to date. At a height of 40 it sits at y -20, half above the strip's top edge.
        _slider->validate();
        _slider->setPosition(0, -_slider->height() / 2);
        const double s = uiScale();
        _timeDisplay->setPosition(_btnPause->x() + _btnPause->frameWidth() + 20 * s,
                                  _btnPause->y() + std::floor((_btnPause->frameHeight() - _timeDisplay->height()) / 2) +
                                      4 * s);
        // Raised after the slider, so the time display ends up above it.
        setChildIndex(_timeDisplay, numChildren() - 1);
    }
}

// The base is disposed first, then the labels are emptied through kit::Button's own setLabel, past
// any override in ToolbarButton. The null check covers a toolbar disposed before its buttons were
// made.
void CanvasAnimationPlaybackToolbar::onDispose() {
    Toolbar::onDispose();
    for (auto* button : {_btnPlay.get(), _btnPause.get(), _btnSave.get(), _btnDiscard.get()})
        if (button)
            button->kit::Button::setLabel({});
}

} // namespace lm::drawing
