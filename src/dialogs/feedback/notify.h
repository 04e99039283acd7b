#pragma once

#include "platform/core/numbers.h"
#include "platform/display/sprite.h"

#include <variant>

namespace lm {

namespace display {
class Texture;
class TouchEvent;
} // namespace display

struct NotifyEvent {
    static constexpr EventType<> CLICKED{"NOTIFY-CLICKED"};
    static constexpr EventType<> CLOSED{"NOTIFY-CLOSED"};
};

/// How a card looks and behaves. Whatever is left unset takes the preset's value, or the default. Lengths are pixels.
struct NotifyOptions {
    enum class Size { Small = 400, Medium = 500, Large = 600 };
    enum class Theme { Modern, Classic };
    /// A texture's name, a texture or any display object.
    using Icon = std::variant<std::monostate, QString, Ref<display::Texture>, Ref<display::DisplayObject>>;

    /// An empty title means no header.
    std::optional<QString> title;
    QString message;
    Size size = Size::Medium;
    Theme theme = Theme::Modern;
    /// "tl", "tr", "bl" or "br". Any other code is placed like "tr", in a stack of its own.
    QString location = "tr";
    bool delayOnHover = true;
    /// Stays until it is tapped or destroyed.
    bool fixed = false;
    Millis duration = 3200ms;

    double alpha = 1;
    std::optional<Rgb> color;
    Rgb fontColor = 0xFFFFFF;
    /// For the classic theme.
    double cornerRadius = Unset;
    double paddingTop = Unset, paddingRight = Unset, paddingBottom = Unset, paddingLeft = Unset;

    double xOffset = 0, yOffset = 0;
    /// With both set the card stands there, outside any stack.
    double x = Unset, y = Unset;

    Icon icon;
    /// 0 leaves the icon as it is.
    Rgb iconColor = 0xFFFFFF;
    double iconPadding = Unset;
    bool useIcon = true;

    /// The end values of the exit; "x" and "y" count from where the card is then.
    std::vector<std::pair<QString, double>> tweenOut = {{"alpha", 0}};
    double tweenOutSeconds = 0.6;
};

/// A card that slides into a corner of the 2D stage, below those already there, and leaves after a while or when
/// tapped.
///
///     Notify::success({.title = "", .message = Message::CHANGES_SAVED_SUCCESSFULLY()});
class Notify final : public display::Sprite {
public:
    /// Each adds its card to the stage.
    static Ref<Notify> info(NotifyOptions options);
    static Ref<Notify> success(NotifyOptions options);
    static Ref<Notify> error(NotifyOptions options);
    static Ref<Notify> warning(NotifyOptions options);

    /// The card starts when it is added to the stage.
    explicit Notify(NotifyOptions options);
    /// Makes the card leave.
    void destroy();

private:
    void build();
    Ref<display::DisplayObject> createIcon() const;
    bool hasCorner() const { return !isSet(_options.x) || !isSet(_options.y); }
    QPointF targetPosition() const;
    void appear();
    void moveIntoPlace();
    void restartCountdown();
    void onTouch(const display::TouchEvent& event);
    void leaveStack();
    void onDispose() override;

    NotifyOptions _options;
    Timer _countdown;
    bool _isLeaving = false;
};

} // namespace lm
