#pragma once

#include "drawcanvas/mementos/mementos.h"
#include "platform/core/event.h"

namespace lm::display {
class KeyboardEvent;
}

namespace lm::drawcanvas {

class DrawCanvas;

/// What can be asked of a canvas besides stroke input. Each action builds its command as a sender and runs it through
/// the entry point, so it is recorded, sent and (where undoable) entered in the history like a stroke.
class CanvasActions final : public Object {
public:
    /// What the actions and the shortcuts ask of the root, which stands above them.
    struct RootHooks {
        QString (*remoteId)(DrawCanvas& root) = nullptr;
        void (*dispatch)(DrawCanvas& root, const EventType<>& type) = nullptr;
        /// Whether the root's recorder holds a recording.
        bool (*hasRecord)(DrawCanvas& root) = nullptr;
        bool (*isPlaying)(DrawCanvas& root) = nullptr;
        CanvasActions* (*actions)(DrawCanvas& root) = nullptr;
    };

    /// Binds the actions to the root and fills `RootHooks`; defined beside the root, as is `CanvasKeyHandler`'s.
    explicit CanvasActions(DrawCanvas& canvas);
    /// What the constructor does with the root's hooks.
    static void bind(RootHooks hooks);

    void setDrawEnabled();
    void setDrawDisabled();
    void setBackgroundColor(std::uint32_t color);
    void showBackground();
    void hideBackground();
    void setColor(std::uint32_t color, double alpha = 1);
    void setEraseMode();
    void setBrushMode();
    /// Clamped to the brush's limits; answers the settings sent.
    Ref<BrushSettings> setBrushSize(double size);
    void setBrushSizeFactor(double factor);
    void seekTo(Millis) {}
    void undo();
    void redo();
    void record();
    void stop();
    void pause();
    void play();
    void togglePlayState();
    void clear(bool disposeStoredCommands);

protected:
    void onDispose() override;

private:
    void sendSettings(const Ref<BrushSettings>& settings);

    Weak<DrawCanvas> _canvas;
};

/// The canvas's shortcuts on the native stage: Ctrl+] and Ctrl+[ step the brush size by 2, Ctrl+Y or Ctrl+Shift+Z
/// redo, Ctrl+Z undoes; Space toggles playback when that group is on.
class CanvasKeyHandler final : public Object {
public:
    explicit CanvasKeyHandler(DrawCanvas& canvas);

    bool isEnabled() const { return _isEnabled; }
    void setIsEnabled(bool enabled);
    bool enabledControlEvents = true;
    bool enabledPlayStopEvents = false;

protected:
    void construct() override;
    void onDispose() override;

private:
    void onKeyDown(display::KeyboardEvent& event);

    Weak<DrawCanvas> _canvas;
    bool _isEnabled = false;
};

} // namespace lm::drawcanvas
