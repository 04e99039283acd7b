#pragma once

#include "platform/display/sprite.h"

namespace lm {

class TextureManager;

namespace display {
class Quad;
class TextField;
} // namespace display

/// The band across the window that announces an accessibility mode being switched on or off. It speaks its title,
/// keeps the keys from text fields while it shows, and closes by itself. A new banner replaces the current one.
class AccessibilityHint : public display::Sprite {
public:
    static constexpr Millis DefaultTime = 2000ms;

    /// `icon` is a texture name. With `forceSpeech` the title is spoken even while the screen reader is off.
    static Ref<AccessibilityHint> on(const QString& title, const QString& icon, bool forceSpeech = false,
                                     Millis disposeAfter = DefaultTime);
    /// The same, with the icon struck through.
    static Ref<AccessibilityHint> off(const QString& title, const QString& icon, bool forceSpeech = false,
                                      Millis disposeAfter = DefaultTime);
    using EventDispatcher::off;
    using EventDispatcher::on;

    /// The banner that shows and is not yet closing, or null.
    static AccessibilityHint* current();

    /// Use `on` or `off`.
    AccessibilityHint(const QString& title, const QString& icon, bool isOff);

    const QString& title() const;
    bool isOff() const { return _mark != nullptr; }

    /// Fades out, unless `immediately`, and disposes itself.
    void close(bool immediately = false);

protected:
    void onDispose() override;

private:
    Ref<AccessibilityHint> open(bool forceSpeech, Millis disposeAfter);
    void layOut();
    void stepDown();

    Ref<TextureManager> _textures;
    Ref<display::Quad> _background;
    Ref<display::DisplayObject> _icon;
    Ref<display::DisplayObject> _mark;
    Ref<display::TextField> _title;
    Weak<display::DisplayObject> _formerFocus;
    Timer _closeTimer;
};

} // namespace lm
