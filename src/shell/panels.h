#pragma once

#include "platform/core/callback.h"
#include "platform/core/global.h"
#include "shell/modules/ui_containers.h"

#include <QImage>

#include <functional>

/// What the shell needs of the views that libraries above it provide through `shellHooks()`.

namespace lm {

/// The bar of tools at the left of the application screen. Whatever implements it is also an `Object`; the screen
/// disposes `view()` to end it.
class ISidebar {
public:
    /// That of the application screen, or null. The screen writes it.
    static inline Global<Weak<ISidebar>> instance;

    virtual ~ISidebar() = default;

    /// Raises the `SidebarEvent`s.
    virtual display::DisplayObject& view() = 0;
    /// At first, and after every resize of the stage.
    virtual void layOut() = 0;
    /// Slides out and reports that it is closed.
    virtual void hide() = 0;
    /// Around a recording: off the stage altogether, and back to where it was.
    virtual void removeFromStage() = 0;
    virtual void backToStage() = 0;
    virtual void setIsSaveButtonEnabled(bool isEnabled) = 0;
};

/// Records a module's scene. It builds itself when it reaches the stage, and then raises READY.
class ISceneRecorder : public display::Sprite {
public:
    static constexpr EventType<> READY{"READY"};
    static constexpr EventType<> RECORDING{"RECORDING"};
    static constexpr EventType<> RECORD_PAUSED{"RECORD_PAUSED"};
    static constexpr EventType<> RECORD_RESUMED{"RECORD_RESUMED"};
    static constexpr EventType<> PAUSED{"PAUSED"};
    static constexpr EventType<> STOPPED{"STOPPED"};
    static constexpr EventType<> CLOSED{"CLOSED"};
    static constexpr EventType<> CLOSE_CANCELED{"CLOSE_CANCELED"};

    virtual void tick() = 0;
    virtual void pauseRecord() = 0;
    virtual void save() = 0;
    /// May ask the user; ends with CLOSED or CLOSE_CANCELED.
    virtual void onCloseRequest() = 0;
    virtual bool hasRecording() const = 0;
    /// To be called when the recorder's bar has opened.
    virtual void setCallbackOpened(Callback<> callback) = 0;
};

/// The text panel at the left edge of a module. It slides in by itself when it reaches the stage.
///
/// It raises `HTMLEditorEvent::ON_CHANGE` with the whole document whenever the user changes it, and
/// `HTMLEditorEvent::ON_CLEAR_AND_CLOSE` when the user discards it.
class IHTMLPanel : public IModuleUIContainer {
public:
    using ContentCallback = Callback<QString>;

    /// While it moves or is resized, and at the end of each move.
    static constexpr EventType<> RESIZE{"resize"};
    static constexpr EventType<> COMPLETE{"complete"};

    virtual void hideImmediately() = 0;
    virtual bool isHidden() const = 0;
    virtual bool isHiding() const = 0;
    virtual bool isCollapsed() const = 0;
    virtual void toggle() = 0;
    virtual void setMarginBottom(double margin) = 0;
    /// On the stage; 0 while it is hidden.
    virtual double right() const = 0;

    /// The document, an HTML text; null for none.
    virtual void setContent(const QString& html) = 0;
    virtual QString getContent() const = 0;
    /// Calls back with the document as the page holds it now.
    virtual void getEditorsContent(ContentCallback callback) = 0;
    /// A panel that is not editable only shows its document and reads it aloud.
    virtual bool editable() const = 0;
    virtual void setEditable(bool editable) = 0;
    virtual bool editMode() const = 0;
    virtual void setEditMode(bool editMode) = 0;
};

/// The drawing overlay.
class ICanvasPanel : public display::Sprite {
public:
    /// Ends with the panel disposing itself.
    virtual void closeAnimated() = 0;
    virtual bool canvasIsEmpty() const = 0;
    virtual QImage getBitmapData(bool renderVisibleArea, const std::optional<QRectF>& rectangle) = 0;
};

/// Shows the id under which a remote control can connect.
class IRemoteIdPanel : public display::Sprite {
public:
    /// Ends with the panel disposing itself.
    virtual void closeAnimated() = 0;
};

} // namespace lm
