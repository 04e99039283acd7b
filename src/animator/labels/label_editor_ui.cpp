/*
 * Shows a movable panel that edits the text, size and colour of one label. construct builds the
 * controls once, show binds a label and loads its values into them, and their callbacks write
 * straight into that label and then call changed. Removal is left to whoever listens to
 * LABEL_REMOVE, while hide unbinds the label and sends PANEL_CLOSE. Positions and most sizes are
 * design units multiplied by u(). destroy takes the controls apart, and `_isRefreshing` keeps
 * values loaded by the panel itself from counting as edits.
 */
#include "animator/labels/label_editor_ui.h"

#include "animator/labels/label_3d.h"
#include "animator/labels/label_assets.h"
#include "controls/text/lm_text_area.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "foundation/tween/tween_util.h"
#include "foundation/util/system.h"
#include "platform/display/image.h"
#include "platform/display/quad.h"
#include "platform/display/stage.h"
#include "platform/gestures/recognizers.h"
#include "platform/kit/layout/layout.h"
#include "platform/kit/lists/default_item_renderer.h"
#include "theme/lumetra_theme.h"
#include "theme/textures.h"

namespace lm::animator {
namespace {

// A scale that is zero, negative or not finite would collapse the layout, so 1 takes its place.
double u() {
    const double scale = uiScale();
    return std::isfinite(scale) && scale > 0 ? scale : 1;
}

constexpr double PADDING = 10, GAP = 10, BUTTON = 70, TEXT_WIDTH = 600, ROW_Y = 180, TEXT_SIZE = 40;
constexpr double SIDE_MARGIN = 100, TOP_MARGIN = 200, BOTTOM_MARGIN = 300;
constexpr double SWATCH_INSET = 2, SWATCH_BORDER = 6;

Ref<display::DisplayObject> skin(const display::Scale9Textures& textures) {
    auto image = make<display::Scale9Image>(textures);
    image->setSize(BUTTON * u(), BUTTON * u());
    return image;
}

// Makes new skin images at each call, so no two states or buttons share a display object.
void styleAsEditorButton(kit::Button& button) {
    button.setSize(BUTTON * u(), BUTTON * u());
    button.setPadding({4, 4, 4, 4});
    button.editSkins() = {.normal = skin(textures().recordButtonUp),
                          .hover = skin(textures().recordButtonHover),
                          .down = skin(textures().recordButtonDown),
                          .disabled = skin(textures().recordButtonUp),
                          .selected = skin(textures().recordButtonDown),
                          .selectedDisabled = skin(textures().recordButtonUp)};
}

// A name without a texture gives null, which leaves the button without that icon.
Ref<display::DisplayObject> icon(const QString& name) {
    const auto texture = LabelAssets::getTexture(name);
    return texture ? make<display::Image>(texture) : nullptr;
}

/// An entry of the colour list, with its own swatch.
class ColorItem : public kit::ListEntry {
public:
    ColorItem(Rgb rgb, double width, double height) : color(rgb) { iconObject = make<ColorSwatch>(rgb, width, height); }

    Rgb color;
};

} // namespace

double LabelEditorButton::DEFAULT_WIDTH() {
    return BUTTON * u();
}

// The first button ever made registers the theme's initializer for the class; the static flag
// keeps later ones from doing so again.
LabelEditorButton::LabelEditorButton() {
    static bool registered = false;
    if (!std::exchange(registered, true))
        LumetraTheme::setInitializerForClass<LabelEditorButton>(&LabelEditorButton::buttonInitializer, STYLE_NAME);
    addStyleName(STYLE_NAME);
    styleAsEditorButton(*this);
}

void LabelEditorButton::buttonInitializer(LabelEditorButton& button) {
    styleAsEditorButton(button);
}

ColorSwatch::ColorSwatch(Rgb color, double width, double height) {
    auto frame = make<display::Scale9Image>(Textures::sliced("skin-white-bordered", SWATCH_BORDER));
    frame->setSmoothing(false);
    frame->setSize(width, height);
    addChild(frame);
    const double inset = SWATCH_INSET * u();
    // The fill is smaller than the frame by the inset on both sides: at scale 1 a swatch of 74 by
    // 50 has a fill of 70 by 46.
    _fill = addChild(make<display::Quad>(width - 2 * inset, height - 2 * inset, color));
    _fill->setPosition(inset, inset);
}

Rgb ColorSwatch::color() const {
    return _fill->color();
}

void ColorSwatch::setColor(Rgb color) {
    _fill->setColor(color);
}

double ColorSelector::COLORBOX_WIDTH() {
    return 74 * u();
}

double ColorSelector::COLORBOX_HEIGHT() {
    return 50 * u();
}

ColorSelector::ColorSelector(std::vector<Rgb> colors) : _colors(std::move(colors)) {
    const double width = COLORBOX_WIDTH(), height = COLORBOX_HEIGHT();
    auto items = make<kit::ListCollection>();
    for (const Rgb color : _colors)
        items->addItem(make<ColorItem>(color, width, height));

    list().setItemRendererFactory([width, height]() -> Ref<kit::ListRow> {
        auto row = make<kit::DefaultItemRenderer>();
        // An invisible quad of the same size as the selected skin, so a row measures the same in
        // both states: at scale 1, 74 + 8 by 50 + 8, which is 82 by 58. The padding of 4 on each
        // side centres the swatch in it.
        auto clear = make<display::Quad>(width + 8 * u(), height + 8 * u(), 0xFFFFFF);
        clear->setAlpha(0);
        row->editSkins() = {.normal = clear,
                            .selected = make<display::Quad>(width + 8 * u(), height + 8 * u(), SELECTED_SKINCOLOR)};
        row->setPadding({4 * u(), 4 * u(), 4 * u(), 4 * u()});
        return row;
    });
    auto layout = make<kit::TiledRowsLayout>();
    layout->setGap(LAYOUT_GAP);
    layout->setPadding({LAYOUT_PADDING, LAYOUT_PADDING, LAYOUT_PADDING, LAYOUT_PADDING});
    layout->setHorizontalAlign(kit::HAlign::Center);
    list().setLayout(layout);
    // Counts one gap for each column, which is one more than lie between them, so rounding does
    // not push the last column into the next row.
    list().setWidth(2 * LAYOUT_PADDING + NUM_COLUMNS * (width + 8 * u() + LAYOUT_GAP));
    setDataProvider(items);

    _swatch = make<ColorSwatch>(_current, width, height);
    styleAsEditorButton(button());
    button().setSize(width + 8 * u(), BUTTON * u());
    button().editIcons() = {.normal = _swatch};
    button().setIconPosition(kit::Side::Left);
    setSelectedColor(_current);
}

std::optional<Rgb> ColorSelector::selectedEntry() const {
    const auto item = selectedItem<ColorItem>();
    return item ? std::optional(item->color) : std::nullopt;
}

// The lookup ignores the alpha byte: 0xFF336699 is searched for as 0x336699. A colour that is not
// in the list selects nothing, but `_current` keeps it, so the button's swatch still shows it.
void ColorSelector::setSelectedColor(std::uint32_t color) {
    const auto found = std::ranges::find(_colors, color & 0xFFFFFF);
    _current = color;
    setSelectedIndex(found == _colors.end() ? -1 : static_cast<int>(found - _colors.begin()));
    refreshButton();
}

// The swatch is missing until the constructor has made it and after onDispose has dropped it.
void ColorSelector::refreshButton() {
    if (_swatch)
        _swatch->setColor(selectedEntry().value_or(_current & 0xFFFFFF));
}

void ColorSelector::onDispose() {
    if (const auto swatch = std::exchange(_swatch, nullptr)) {
        swatch->removeFromParent();
        swatch->dispose();
    }
    PickerList::onDispose();
}

LabelEditorUI::LabelEditorUI() = default;

void LabelEditorUI::construct() {
    Sprite::construct();
    LabelAssets::init();
    const double s = u();
    // Added first so that it lies beneath the controls. Its real size is set at the end of this
    // method.
    _background = addChild(make<display::Quad>(10, 10, 0xFFFFFF));

    _textField = addChild(make<LMTextArea>(TEXT_SIZE * s, TEXT_COLOR, false, true));
    _textField->setPosition(PADDING * s, PADDING * s);
    _textField->setSize(TEXT_WIDTH * s, (ROW_Y - PADDING - GAP) * s);
    _textField->setValidateHandler(&LabelEditorUI::validateText);
    _textField->on(kit::Control::CHANGE, this, &LabelEditorUI::onTextChange);

    _sizeDown = addButton("textsize-down", PADDING * s, ROW_Y * s, &LabelEditorUI::sizeDown);
    _sizeUp = addButton("textsize-up", (PADDING + BUTTON + GAP) * s, ROW_Y * s, &LabelEditorUI::sizeUp);
    _colors = addChild(make<ColorSelector>(std::vector<Rgb>(LabelColors::colors.begin(), LabelColors::colors.end())));
    _colors->setPosition((PADDING + 2 * (BUTTON + GAP)) * s, ROW_Y * s);
    _colors->on(kit::Control::CHANGE, this, &LabelEditorUI::onColorChange);
    // addButton enters its buttons in `_controls` by itself; the colour selector has to be entered
    // by hand for destroy to find it.
    _controls.push_back(_colors);
    _trash = addButton("trash", (PADDING + TEXT_WIDTH - BUTTON) * s, ROW_Y * s, &LabelEditorUI::trash);
    _close = addButton("close", (PADDING + TEXT_WIDTH + GAP) * s, PADDING * s, &LabelEditorUI::hide);

    // At scale 1 this is 10 + 600 + 10 + 70 + 10 = 700 wide and 180 + 70 + 10 = 260 high.
    _background->setSize((PADDING + TEXT_WIDTH + GAP + BUTTON + PADDING) * s, (ROW_Y + BUTTON + PADDING) * s);
    // Parks the panel wholly to the left of its parent, at -710 for scale 1. The negative x makes
    // the first place slide it into view.
    setPosition(-_background->width() - 10, TOP_MARGIN * s);
    // The base class's method, because the panel's own would go through hide and announce a close.
    Sprite::setVisible(false);
}

Ref<LabelEditorButton> LabelEditorUI::addButton(const QString& name, double x, double y,
                                                void (LabelEditorUI::*action)()) {
    auto button = addChild(make<LabelEditorButton>());
    button->setPosition(x, y);
    button->editIcons() = {
        .normal = icon(name), .hover = icon(name + "-selected"), .selectedDown = icon(name + "-selected")};
    button->on(kit::Button::TRIGGERED, this, action);
    _controls.push_back(button);
    return button;
}

// Drops leading white space, then joins runs of line breaks, then strips spaces before a break. "
// a \r\n\r\n b" becomes "a \r\n\r\n b", "a \n b" and at last "a\n b". The last step looks for \n
// alone, so it has to follow the second. Spaces at the very end stay, so words can be typed one
// after another.
QString LabelEditorUI::validateText(const QString& text) {
    static const QRegularExpression leading(QStringLiteral("^\\s+"));
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n]+"));
    static const QRegularExpression spacedBreak(QStringLiteral("\\s*\\n"));
    QString kept = text;
    kept.remove(leading);
    kept.replace(breaks, QStringLiteral("\n"));
    kept.replace(spacedBreak, QStringLiteral("\n"));
    return kept;
}

void LabelEditorUI::changed() {
    // Set before the notification, so listeners that ask for changes already see this one.
    _changed = true;
    NotificationCenter::dispatchEvent(this, NotificationCenter::LBLEVT___ON_LABEL_CHANGE);
}

void LabelEditorUI::onTextChange() {
    if (!_label || _isRefreshing)
        return;
    _label->setText(_textField->text());
    changed();
}

void LabelEditorUI::onColorChange() {
    if (!_label || _isRefreshing)
        return;
    // Without a selected entry, as for a label whose colour is not in the list, the label keeps
    // its colour.
    if (const auto entry = _colors->selectedEntry()) {
        _label->setColor(*entry);
        changed();
    }
}

// Works on the present size, so repeated presses multiply: two steps of a factor 2 make the text
// four times as large.
void LabelEditorUI::resize(double factor) {
    if (!_label)
        return;
    _label->setTextSize(_label->textSize() * factor);
    changed();
}

void LabelEditorUI::trash() {
    // Passes a reference of its own, since a listener may hide the panel and so clear `_label`
    // while the event is still being handled.
    if (_label)
        dispatch(LABEL_REMOVE, Ref<Object>(_label));
}

void LabelEditorUI::show(const Ref<Label3DBase>& label) {
    // hide disposes the gesture, so it is made anew at each opening; going from one label to
    // another with the panel open keeps it.
    if (!_pan) {
        _pan = make<gestures::PanGesture>(_background);
        _pan->on(gestures::Gesture::BEGAN, this, &LabelEditorUI::onPanBegin);
        _pan->on(gestures::Gesture::CHANGED, this, &LabelEditorUI::onPanChange);
        _pan->on(gestures::Gesture::ENDED, this, &LabelEditorUI::onPanEnd);
        _pan->on(gestures::Gesture::CANCELLED, this, &LabelEditorUI::onPanEnd);
    }
    _label = label;
    // Also resets the change flag, so a caller that cares about edits to the former label must
    // read them before calling show.
    refreshEditor();
    _textField->setVisible(true);
    Sprite::setVisible(true);
    place();
}

void LabelEditorUI::refreshEditor() {
    if (_label) {
        // Setting the field and the colour can fire their change events. The flag makes the
        // handlers ignore these, or showing a label would count as editing it.
        _isRefreshing = true;
        _textField->setText(_label->text());
        _colors->setSelectedColor(_label->color());
        _isRefreshing = false;
    }
    _changed = false;
}

// Brings a panel that lies outside the allowed area back in. On a stage of 1920 by 1080 at scale
// 1, an x beyond 1220 becomes 1920 - 700 - 100 = 1120, and a y beyond 520 becomes 520. An x of 30
// stays, as the side margin applies only when the panel has to be moved. Off the stage nothing is
// done.
void LabelEditorUI::place() {
    const auto* onStage = stage();
    if (!onStage)
        return;
    const double s = u(), width = _background->width(), height = _background->height();
    double x = this->x(), y = this->y();
    if (x < 0)
        x = SIDE_MARGIN * s;
    else if (x + width > onStage->stageWidth())
        x = onStage->stageWidth() - width - SIDE_MARGIN * s;
    if (y < TOP_MARGIN * s)
        y = TOP_MARGIN * s;
    else if (y + height + BOTTOM_MARGIN * s > onStage->stageHeight())
        y = onStage->stageHeight() - height - BOTTOM_MARGIN * s;
    if (x != this->x() || y != this->y())
        TweenUtil::moveTo(this, x, y);
}

void LabelEditorUI::onPanBegin() {
    const QPointF offset = globalToLocal(_pan->location());
    _dragOffset.reset();
    // The offset is kept only when the touch is on the panel; without it onPanChange does nothing.
    if (hitTest(offset))
        _dragOffset = offset;
}

void LabelEditorUI::onPanChange() {
    if (!_dragOffset)
        return;
    // Keeps the grabbed spot under the finger: held at (50, 20) and moved to (400, 300), the panel
    // goes to (350, 280).
    const QPointF to = _pan->location() - *_dragOffset;
    setPosition(to.x(), to.y());
}

void LabelEditorUI::onPanEnd() {
    _dragOffset.reset();
}

void LabelEditorUI::hide() {
    _label = nullptr;
    if (visible()) {
        // Invisible before the event goes out, because listeners may call hide again; that call
        // then skips this block, and one closing gives one event.
        Sprite::setVisible(false);
        disposeAndClear(_pan);
        _dragOffset.reset();
        dispatch(PANEL_CLOSE);
    }
    // On a tablet the text is typed through the system's keyboard, which stays up for as long as the field keeps the
    // focus, over whatever comes next: the field goes with the panel.
    if (_textField && MobileUtil::isTablet()) {
        _textField->clearFocus();
        _textField->setVisible(false);
    }
}

// Hiding takes the full way through hide, so the label is let go and listeners learn of it.
void LabelEditorUI::setVisible(bool visible) {
    if (visible)
        Sprite::setVisible(true);
    else
        hide();
}

// An open colour list keeps the panel and its label, so losing the selection does not end the
// choice of a colour.
void LabelEditorUI::unselect() {
    if (!_colors || !_colors->isOpened())
        hide();
}

void LabelEditorUI::destroy() {
    // onDispose comes here as well, and LabelAssets::destroy must answer the one init in construct
    // only once.
    if (std::exchange(_isDestroyed, true))
        return;
    _label = nullptr;
    if (const auto field = std::exchange(_textField, nullptr)) {
        field->offAll(this);
        field->removeFromParent();
        field->dispose();
    }
    disposeAndClear(_pan);
    // The list is emptied first and includes the colour selector, so the members below merely drop
    // their references.
    for (const auto& control : std::exchange(_controls, {})) {
        control->offAll(this);
        control->removeFromParent();
        control->dispose();
    }
    _colors = nullptr;
    _sizeDown = _sizeUp = _trash = _close = nullptr;
    LabelAssets::destroy();
}

void LabelEditorUI::onDispose() {
    destroy();
    Sprite::onDispose();
}

} // namespace lm::animator
