#pragma once

#include "platform/display/sprite.h"

namespace lm {

class TweenObject;
class WaitingIndicator;
namespace kit {
class FocusManager;
} // namespace kit
namespace display {
class Quad;
class Scale3Image;
class TextField;
} // namespace display

/// The program's one busy overlay: waiting dots or a progress bar, and a title, on top of the 2D stage. Everything goes
/// through the static operations. A task that needs the overlay to stay takes a named lock. Once shown dimmed or small,
/// and until it fades out, it takes every key as it takes every touch; the dialog on top, opened before it or after it,
/// then hears the keys alone. Shown clear only, it leaves the keys to whoever showed it, as a chooser does that veils
/// its own list while it asks for it.
class BusyIndicator final : public display::Sprite {
public:
    enum class Look { Dimmed, Clear, Small };

    /// Covers the stage and swallows every touch, also without the dark background. An open overlay keeps its look.
    /// With the background, it also takes the keys from then on.
    static void show(bool showBackground = true);
    /// A box at the stage's origin, for the caller to move.
    static Ref<BusyIndicator> showSmall();
    /// Fades out and forgets the title. While any lock is held the request is dropped, not deferred.
    static void hide();
    /// Also while it fades out.
    static bool isOpen();

    /// From 0 to 1; NaN brings the dots back. Ignored while no overlay is open.
    static void setProgress(double fraction);
    /// For the open overlay, or else the next.
    static void setTitle(const QString& title);

    /// Stops a fade-out, but opens nothing.
    static void lock(const QString& key);
    static void unlock(const QString& key);
    static void unlockAndHide(const QString& key);
    static bool hasLock(const QString& key);
    static bool isLocked();

    explicit BusyIndicator(Look look);

private:
    static void open(Look look);
    static void keep();
    void holdKeyboard();
    void layOut();
    void onDispose() override;

    Look _look;
    Ref<display::Quad> _backdrop;
    Ref<display::Sprite> _progress;
    Ref<display::Scale3Image> _bar;
    Ref<WaitingIndicator> _dots;
    Ref<display::TextField> _title;
    Ref<TweenObject> _fadeOut;
    Ref<kit::FocusManager> _keyboard;
    /// It was shown to take the keys, dimmed or small.
    bool _holdsKeys = false;
    bool _wasVisible = true;
};

} // namespace lm
