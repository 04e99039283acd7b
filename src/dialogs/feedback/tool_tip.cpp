/*
 * Shows a tooltip for the object under the pointer. A single watcher turns touch events into at
 * most one current tooltip, which goes through a fixed course: added to the stage it builds its
 * box and waits, show() places and reveals it, onShown() speaks it and times its end, and hide()
 * plays the animation backwards into remove(). Leaving the object, pressing it or its removal from
 * the stage cuts this short through remove(). `actualTooltip` tells a new tooltip that another is
 * up or has just gone, so that it can skip the delay.
 */
#include "dialogs/feedback/tool_tip.h"

#include "controls/text/text_box.h"
#include "foundation/designpatterns/notification_center.h"
#include "foundation/globals/globals.h"
#include "foundation/globals/shell_state.h"
#include "foundation/tween/tween_util.h"
#include "foundation/util/string_util.h"
#include "input/speech/text_to_speech.h"
#include "model/records/tool_tip_properties.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/input/touch_event.h"
#include "platform/display/native_stage.h"

namespace lm {
namespace {

constexpr Millis ShortestWait = 10ms;

/// Follows the hovering pointer, and keeps one tooltip for the object that it rests on.
class HoverWatcher final : public Object {
public:
    void onTouch(const display::TouchEvent& event) {
        const auto* touch = event.touches.empty() ? nullptr : &event.touches.front();
        auto* object = touch ? touch->target() : nullptr;
        // An object without a tooltip of its own uses that of its nearest ancestor that has one.
        while (object && object->tooltip().isEmpty())
            object = object->parent();

        // A press ends the tooltip, and it stays away until the pointer has left its object.
        const bool isHovering = touch && touch->phase == display::TouchPhase::Hover;
        // After a press `_object` still holds the object, so further hovering over it returns here
        // and begins nothing.
        if (_object == object && isHovering)
            return;
        end();
        _object = object;
        if (object && isHovering)
            begin(*object);
    }

private:
    void begin(display::DisplayObject& object) {
        ToolTipProperties texts;
        texts.setTooltip(object.tooltip());
        _tooltip = make<ToolTip>(texts.tooltipLabel(), texts.tooltipSpeech());
        _tooltip->target = &object;
        // Target and settings must be in place before addChild(), because onAddedToStage() reads
        // the settings as soon as the tooltip is on the stage.
        if (object.tooltipProperties())
            _tooltip->settings = object.tooltipProperties();
        object.once(display::DisplayObject::REMOVED_FROM_STAGE, _tooltip, &ToolTip::remove);
        stelkStage().addChild(_tooltip);
    }

    void end() {
        // Removing it twice does no harm: remove() returns at once for a tooltip that is already
        // disposed.
        if (const auto tooltip = std::exchange(_tooltip, nullptr))
            tooltip->remove();
    }

    Weak<display::DisplayObject> _object;
    Ref<ToolTip> _tooltip;
};

using enum ToolTipProperties::Alignment;
using enum ToolTipProperties::Animation;

struct Placement {
    QPointF side; ///< Points from the target to the tooltip.
    double along; ///< 0 is flush with the target's start on that side, and 1 with its end.
};

constexpr QPointF Above{0, -1}, Below{0, 1}, Left{-1, 0}, Right{1, 0};
// ALIGN_NONE and ALIGN_AUTO have no entry, and `at` throws for a missing key, so place() has to
// deal with both before the lookup.
const std::map<ToolTipProperties::Alignment, Placement> Placements = {
    {ALIGN_TOP, {Above, 0.5}},    {ALIGN_TOP_LEFT, {Above, 0}},    {ALIGN_TOP_RIGHT, {Above, 1}},
    {ALIGN_BOTTOM, {Below, 0.5}}, {ALIGN_BOTTOM_LEFT, {Below, 0}}, {ALIGN_BOTTOM_RIGHT, {Below, 1}},
    {ALIGN_LEFT, {Left, 0.5}},    {ALIGN_LEFT_TOP, {Left, 0}},     {ALIGN_LEFT_BOTTOM, {Left, 1}},
    {ALIGN_RIGHT, {Right, 0.5}},  {ALIGN_RIGHT_TOP, {Right, 0}},   {ALIGN_RIGHT_BOTTOM, {Right, 1}}};

// Above is preferred, then the side away from a near stage edge, then below. With the menu bar
// ending at 50, a target at y = 200 gets its tooltip on top whatever its x; one at x = 30, y = 40
// gets it on the right.
ToolTipProperties::Alignment alignmentWithRoom(const QRectF& target) {
    constexpr double Margin = 60;
    if (target.y() > std::max(Margin, shellState().menuBarBottom))
        return ALIGN_TOP;
    if (target.x() < Margin)
        return ALIGN_RIGHT;
    return target.x() > stelkStage().stageWidth() - Margin ? ALIGN_LEFT : ALIGN_BOTTOM;
}

} // namespace

void ToolTip::enableOn(display::GpuStage& stage) {
    stage.on(display::TouchEvent::TOUCH, &singleton<HoverWatcher>(), &HoverWatcher::onTouch);
}

ToolTip::ToolTip(const QString& tooltip, const QString& speech)
    : settings(make<ToolTipProperties>()), _message(StringUtil::trim(tooltip)),
      _spoken(speech.isEmpty() ? tooltip : speech) {
    // If it took touches, a tooltip under the pointer could become the touch target itself and end
    // its own display.
    setTouchable(false);
    setVisible(false);
    once(ADDED_TO_STAGE, this, &ToolTip::onAddedToStage);
}

void ToolTip::onAddedToStage() {
    const auto& s = *settings;
    _box = addChild(make<TextBox>());
    _box->setText(_message);
    _box->setFontSize(s.fontSize);
    _box->setFontColor(s.fontColor);
    _box->setPaddingTop(s.paddingTop);
    _box->setPaddingRight(s.paddingRight);
    _box->setPaddingBottom(s.paddingBottom);
    _box->setPaddingLeft(s.paddingLeft);
    _box->setBackgroundColor(s.backgroundColor);
    _box->setBackgroundAlpha(s.backgroundAlpha);
    _box->setBackgroundCornerRadiusTopLeft(s.backgroundCornerRadiusTopLeft);
    _box->setBackgroundCornerRadiusTopRight(s.backgroundCornerRadiusTopRight);
    _box->setBackgroundCornerRadiusBottomLeft(s.backgroundCornerRadiusBottomLeft);
    _box->setBackgroundCornerRadiusBottomRight(s.backgroundCornerRadiusBottomRight);
    // place() needs the box's final width and height, so the box is laid out before the wait
    // begins.
    _box->validate();
    _pendingShow = after(actualTooltip || s.showDelay == 0ms ? ShortestWait : s.showDelay, &ToolTip::show);
}

void ToolTip::showNow() {
    _pendingShow.cancel();
    // Without a box the tooltip hasn't reached the stage, and onAddedToStage() will set the wait
    // itself.
    if (_box && !_hasShown)
        _pendingShow = after(ShortestWait, &ToolTip::show);
}

void ToolTip::remove() {
    if (isDisposed())
        return;
    if (actualTooltip.get().get() == this) {
        // The entry outlives the tooltip by 200 ms, so that moving on to a neighbouring object
        // shows the next one quickly. The timer has no owner, because dispose() below must not end
        // it, and it clears the entry only if no newer tooltip has taken it.
        Clock::after(200ms, {Owner::none(), [self = ref(this)] {
                                 if (*actualTooltip == self)
                                     actualTooltip = nullptr;
                             }});
    }
    dispose();
}

void ToolTip::speakMe() const {
    speak(_spoken, SpeechTurn::New);
}

void ToolTip::place() {
    const double w = _box->width(), h = _box->height();
    QPointF position = nativeStage().mousePosition() + QPointF(-w / 2, 10 * uiScale());
    if (settings->align != ALIGN_NONE) {
        const QRectF b = target->boundsIn(stage());
        const auto& [side, along] =
            Placements.at(settings->align == ALIGN_AUTO ? alignmentWithRoom(b) : settings->align);
        // A negative direction puts the tooltip before the target, a positive one after it, and 0
        // lines it up by `along`. For ALIGN_TOP, a target at 100, 200 that is 80 wide and a
        // tooltip of 120 by 30 give x = 100 + floor(-40 * 0.5) = 80 and y = 200 - 30 = 170.
        const auto coordinate = [&](double direction, double start, double extent, double size) {
            return start + (direction < 0 ? -size : direction > 0 ? extent : std::floor((extent - size) * along));
        };
        position = {coordinate(side.x(), b.x(), b.width(), w) + settings->offsetX,
                    coordinate(side.y(), b.y(), b.height(), h) + settings->offsetY};
        // Points back towards the target: a tooltip of height 30 above it starts 30 lower and
        // slides up.
        _hiddenOffset = {-side.x() * w, -side.y() * h};
    }
    setPosition(std::min(std::max(roundHalfUp(position.x()), 0.0), stelkStage().stageWidth() - w),
                std::min(std::max(roundHalfUp(position.y()), 0.0), stelkStage().stageHeight() - h));
}

void ToolTip::show() {
    // The target may have gone during the wait, and place() needs both it and the stage.
    if (!target || !stage())
        return remove();
    place();
    setVisible(true);
    _hasShown = true;
    actualTooltip = ref(this);
    NotificationCenter::dispatchEvent(this, NotificationCenter::ON_OPENING_TOOLTIP, bounds());

    const auto animation = settings->animation;
    if (animation == ANIMATE_FADE) {
        setAlpha(0);
        _tween = TweenUtil::fade(this, 1, settings->animtationSpeed, {this, &ToolTip::onShown});
    } else if (animation != ANIMATE_NONE) {
        // The clip is taken before the box is shifted, so the box slides into view from behind the
        // edge nearest the target.
        setClipRect(localBounds());
        _box->setPosition(_hiddenOffset);
        _tween = TweenUtil::moveTo(_box, 0, 0, settings->animtationSpeed, {this, &ToolTip::onShown});
    } else {
        // No end is timed on this path; the tooltip stays until something calls remove().
        speakMe();
    }
}

void ToolTip::onShown() {
    speakMe();
    after(settings->showDuration, &ToolTip::hide);
}

void ToolTip::hide() {
    const TweenHandler finish{this, &ToolTip::remove};
    _tween = settings->animation == ANIMATE_FADE
                 ? TweenUtil::fade(this, 0, settings->animtationSpeed, finish)
                 : TweenUtil::moveTo(_box, _hiddenOffset.x(), _hiddenOffset.y(), settings->animtationSpeed, finish);
}

void ToolTip::onDispose() {
    disposeAndClear(_tween);
    Sprite::onDispose();
    // Pairs with the opening event in show(): a tooltip removed during its wait announces neither.
    if (_hasShown)
        NotificationCenter::dispatchEvent(this, NotificationCenter::ON_CLOSED_TOOLTIP);
}

} // namespace lm
