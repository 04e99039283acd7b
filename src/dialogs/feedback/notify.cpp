/*
 * Builds message cards, stacks them by corner and takes them away again. The presets fill in what
 * the caller left unset and add the card to the stage, which triggers appear(): the card joins the
 * shared list `cards`, slides to its place and starts its countdown. The end of the countdown, a
 * tap or a direct call leads to destroy(), which plays the exit and then disposes the card. Each
 * card works out its place from the cards listed before it, so whenever one leaves the list the
 * others are moved again.
 */
#include "dialogs/feedback/notify.h"

#include "controls/text/font_awesome.h"
#include "foundation/globals/globals.h"
#include "foundation/globals/shell_state.h"
#include "foundation/tween/tween_util.h"
#include "foundation/util/color.h"
#include "platform/core/global.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/image.h"
#include "platform/display/input/touch_event.h"
#include "platform/display/shape.h"
#include "platform/display/text/shown_text.h"
#include "platform/display/text/text_field.h"
#include "services/lang/term.h"
#include "theme/lumetras_fonts.h"
#include "theme/textures.h"

namespace lm {
namespace {

constexpr Rgb DefaultColor = 0x7F8C8D;
constexpr double MoveSeconds = 0.4;

/// In order of appearance.
Global<std::vector<Weak<Notify>>> cards;

Ref<Notify> showPreset(NotifyOptions options, const QString& title, Rgb color, const char* glyph) {
    // Only an unset title is replaced. One set to an empty string has a value, so it stays empty
    // and the card gets no header.
    options.title = options.title.value_or(title);
    options.color = options.color.value_or(color);
    if (std::holds_alternative<std::monostate>(options.icon))
        options.icon = Ref<display::DisplayObject>(FontAwesome::icon(glyph, 60 * uiScale(), 0xFFFFFF));
    return stelkStage().addChild(make<Notify>(std::move(options)));
}

/// The most lines of a card's title or message.
constexpr int MostLines = 8;

/// As high as its text, at most `MostLines` of it; without a width, as wide too.
Ref<display::TextField> makeText(const QString& text, double size, Rgb color, bool bold, double width = Unset) {
    // A message may quote a name of any length: a card shows a few lines of it.
    const double across = isSet(width) ? width : display::FarthestShown;
    // The text is cut before the field is made, so a very long message is not laid out in full.
    const auto shown =
        display::shownPart(text, {MostLines, display::charactersAcross(across, size * uiScale()), isSet(width)});
    const auto field = make<display::TextField>(shown, LumetrasFonts::format(size * uiScale(), color, bold));
    if (isSet(width)) {
        field->setAutoSize(display::AutoSize::Vertical);
        field->setWidth(width);
    }
    return field;
}

} // namespace

Ref<Notify> Notify::info(NotifyOptions options) {
    return showPreset(std::move(options), {}, DefaultColor, "fa-info-circle");
}

Ref<Notify> Notify::success(NotifyOptions options) {
    return showPreset(std::move(options), term("ALERT_TITLE_NOTICE"), 0x2ECC71, "fa-check-circle");
}

Ref<Notify> Notify::error(NotifyOptions options) {
    return showPreset(std::move(options), term("ALERT_TITLE_ERROR"), 0xC0392B, "fa-warning");
}

Ref<Notify> Notify::warning(NotifyOptions options) {
    return showPreset(std::move(options), term("ALERT_TITLE_WARNING"), 0xF39C12, "fa-warning");
}

Notify::Notify(NotifyOptions options) : _options(std::move(options)) {
    // A card with fixed coordinates gets an empty location, so that the cards in a named corner
    // don't leave room for it.
    _options.location = hasCorner() ? _options.location.toLower() : QString();
    build();
    setTouchGroup(true);
    setUseHandCursor(true);
    once(ADDED_TO_STAGE, this, &Notify::appear);
    on(display::TouchEvent::TOUCH, this, &Notify::onTouch);
}

Ref<display::DisplayObject> Notify::createIcon() const {
    // Stays null when no icon was given, and build() then leaves out the icon column.
    Ref<DisplayObject> icon;
    if (const auto* name = std::get_if<QString>(&_options.icon))
        icon = make<display::Image>(Textures::named(*name));
    else if (const auto* texture = std::get_if<Ref<display::Texture>>(&_options.icon))
        icon = make<display::Image>(*texture);
    else if (const auto* object = std::get_if<Ref<DisplayObject>>(&_options.icon))
        icon = *object;
    // Not every display object has a colour, so the property is looked up before it is set.
    if (icon && _options.iconColor != 0 && icon->properties().find("color"))
        setProperty(*icon, "color", _options.iconColor);
    return icon;
}

void Notify::build() {
    const auto& o = _options;
    const double u = uiScale();
    const QMarginsF padding(valueOr(o.paddingLeft, 20 * u), valueOr(o.paddingTop, 10 * u),
                            valueOr(o.paddingRight, 20 * u), valueOr(o.paddingBottom, 10 * u));
    const double iconPadding = valueOr(o.iconPadding, 20 * u);
    const bool isClassic = o.theme == NotifyOptions::Theme::Classic;
    const bool hasTitle = o.title && !o.title->isEmpty();
    const auto icon = o.useIcon ? createIcon() : nullptr;
    const bool hasDarkHeader = !isClassic && !icon;
    const double column = icon ? 2 * iconPadding + icon->width() : 0;
    // The icon column comes on top of the chosen size, so the text keeps its room. At a scale of
    // 1, a 60 pixel icon with paddings of 20 makes a column of 100, and a medium card is 600 wide.
    const double width = static_cast<int>(o.size) * u + column;

    // The plate is added first so that it lies behind the text, but it is filled only further
    // down, once the texts have given the height.
    const auto plate = addChild(make<display::Shape>());
    const auto closeMark = addChild(makeText("× ", 28, o.fontColor, true));
    const double left = roundHalfUp(column + padding.left());
    const double titleWidth = width - column - padding.left() - padding.right() - closeMark->width();
    double header = 0;
    if (hasTitle) {
        const auto title = addChild(makeText(*o.title, isClassic ? 36 : 28, o.fontColor, true, titleWidth));
        header = title->height();
        title->setPosition(left, roundHalfUp(padding.top() - (hasDarkHeader ? 0.2 * header : 0)));
    }
    // With a title the close mark stands beside the title, so the message may use the mark's width
    // too.
    const auto message =
        addChild(makeText(o.message, 28, o.fontColor, false, titleWidth + (hasTitle ? closeMark->width() : 0)));
    message->setPosition(left, roundHalfUp(padding.top() + header));
    closeMark->setPosition(roundHalfUp(width - 1.2 * closeMark->width()),
                           hasTitle ? 0 : roundHalfUp(message->y() - 0.1 * closeMark->height()));
    // With a header of 40, a message of 60 and paddings of 10, the message runs from 50 to 110 and
    // the card is 120 high.
    const double height = (hasTitle ? header : message->y()) + message->height() + padding.top() + padding.bottom();

    const Rgb color = o.color.value_or(DefaultColor);
    const Rgb darker = Color(color).darken(0.2).rgb();
    const double r = isClassic ? valueOr(o.cornerRadius, 10 * u) : 0;
    plate->fillRoundedRect({0, 0, width, height}, r, color, o.alpha);
    if (hasTitle && hasDarkHeader)
        plate->fillRect({0, 0, width, header}, darker);
    if (icon) {
        plate->fillRoundedRect({0, 0, column, height}, display::CornerRadii{.topLeft = r, .bottomLeft = r}, darker,
                               o.alpha);
        // A low card centres its icon, and a higher one keeps it near the top. At a scale of 1
        // with a column of 100 and an icon 60 high, a card of 120 puts it at 30, and a card of 160
        // at the padding, 20.
        addChild(icon)->setPosition(iconPadding, height - 20 * u <= column ? std::floor((height - icon->height()) / 2)
                                                                           : iconPadding);
    }
}

QPointF Notify::targetPosition() const {
    if (!hasCorner())
        return {_options.x, _options.y};
    const double margin = 20 * uiScale();
    const QString& location = _options.location;
    double fromEdge = margin + (shellState().isMenuBarOpen ? shellState().menuBarHeight() : 0);
    // Sums the cards listed before this one in the same corner. At a scale of 1 with the menu bar
    // closed, cards of 120 and 80 give 20 + 140 + 100 = 260. Entries whose card is gone are passed
    // over.
    for (const auto& card : *cards) {
        if (card == this)
            break;
        if (card && card->_options.location == location)
            fromEdge += card->height() + margin;
    }
    const bool isLeft = location == "tl" || location == "bl";
    const bool isBottom = location == "bl" || location == "br";
    return {(isLeft ? margin : stelkStage().stageWidth() - width() - margin) + _options.xOffset,
            (isBottom ? stelkStage().stageHeight() - height() - fromEdge : fromEdge) + _options.yOffset};
}

void Notify::appear() {
    // The card must be listed for later cards to leave room for it and for leaveStack() to move it
    // up.
    cards->emplace_back(this);
    if (hasCorner())
        stelkStage().on(display::Stage::RESIZE, this, &Notify::moveIntoPlace);
    const bool risesIn = _options.location == "tl" || _options.location == "tr";
    setPosition(targetPosition() + QPointF(0, (risesIn ? 60 : -60) * uiScale()));
    moveIntoPlace();
    setAlpha(0);
    TweenUtil::fade(this, 1, MoveSeconds);
    restartCountdown();
}

void Notify::moveIntoPlace() {
    // A leaving card may have its position driven by the exit tween, which a second move would
    // disturb.
    if (_isLeaving)
        return;
    const QPointF target = targetPosition();
    TweenUtil::moveTo(this, target.x(), target.y(), MoveSeconds);
}

void Notify::restartCountdown() {
    // The old timer goes first, so that a card has at most one countdown.
    _countdown.cancel();
    if (!_options.fixed)
        _countdown = after(_options.duration, &Notify::destroy);
}

void Notify::onTouch(const display::TouchEvent& event) {
    if (_isLeaving)
        return;
    // While the pointer hovers the countdown is off. Any other touch event, such as the pointer
    // leaving, starts it again with the full duration.
    if (_options.delayOnHover && event.touchOn(this, display::TouchPhase::Hover))
        _countdown.cancel();
    else if (_options.delayOnHover)
        restartCountdown();

    // A release outside the card doesn't count as a click.
    if (const auto* end = event.touchOn(this, display::TouchPhase::Ended);
        end && localBounds().contains(end->locationIn(this))) {
        dispatch(NotifyEvent::CLICKED);
        destroy();
    }
}

void Notify::destroy() {
    // A tap, the countdown and the owner may each ask for the exit; only the first request plays
    // it.
    if (std::exchange(_isLeaving, true))
        return;
    _countdown.cancel();
    TweenValues endValues;
    // Names that the card has no property for are skipped. For a card at x = 300, {"x", 100} ends
    // at 400, while {"alpha", 0} ends at 0 as given.
    for (const auto& [name, value] : _options.tweenOut)
        if (properties().find(name))
            endValues.emplace_back(name, value + (name == "x" ? x() : name == "y" ? y() : 0));
    TweenUtil::tween(this, endValues, _options.tweenOutSeconds, {this, &Object::dispose});
    // With the default exit of 0.6 seconds, the other cards close the gap while this one is still
    // fading.
    after(200ms, &Notify::leaveStack);
}

void Notify::leaveStack() {
    // Both the timer in destroy() and onDispose() come here; the second call finds nothing to
    // erase and moves no card.
    if (std::erase(*cards, this) == 0)
        return;
    for (const auto& card : *cards)
        if (card && card->stage() && !card->stage()->isDisposed())
            card->moveIntoPlace();
}

void Notify::onDispose() {
    // This also covers a card that is disposed without destroy(), which would otherwise leave a
    // gap in its stack.
    leaveStack();
    dispatch(NotifyEvent::CLOSED);
    Sprite::onDispose();
}

} // namespace lm
