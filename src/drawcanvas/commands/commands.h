#pragma once

#include "drawcanvas/mementos/mementos.h"
#include "drawcanvas/remote/remote_object.h"
#include "foundation/designpatterns/timed_macro.h"
#include "platform/core/listener_set.h"

namespace lm::drawcanvas {

class BaseRenderCanvas;
class BrushController;
class CanvasHistory;
class DrawCanvas;
class DrawMacro;
class DrawVectorMacro;

/// What the commands that act on the canvas root ask of it and of the parts above it: its recorder, its actions, the
/// strokes. The root fills them all at once as it registers the command types; until then `find` is empty and no
/// command finds a root.
struct CommandRootHooks {
    DrawCanvas* (*find)(const QString& id) = nullptr;
    Ref<IMemento> (*getMemento)(DrawCanvas& root) = nullptr;
    void (*restoreFromMemento)(DrawCanvas& root, const Ref<IMemento>& memento) = nullptr;
    void (*setBackgroundColor)(DrawCanvas& root, std::uint32_t color) = nullptr;
    void (*hideBackground)(DrawCanvas& root) = nullptr;
    void (*showBackground)(DrawCanvas& root) = nullptr;
    void (*setIsDrawEnabled)(DrawCanvas& root, bool enabled) = nullptr;
    CanvasHistory* (*history)(DrawCanvas& root) = nullptr;
    BrushController* (*brush)(DrawCanvas& root) = nullptr;
    BaseRenderCanvas* (*renderCanvas)(DrawCanvas& root) = nullptr;
    void (*clear)(DrawCanvas& root, bool disposeStoredCommandsAndRecords) = nullptr;
    /// The root's recorder, if it has one, starts, stops or pauses.
    void (*startRecording)(DrawCanvas& root) = nullptr;
    void (*stopRecording)(DrawCanvas& root) = nullptr;
    void (*pauseRecording)(DrawCanvas& root) = nullptr;
    bool (*isStopped)(DrawCanvas& root) = nullptr;
    bool (*isPlaying)(DrawCanvas& root) = nullptr;
    /// The root's actions, if it has them, stop.
    void (*stopActions)(DrawCanvas& root) = nullptr;
    void (*playRecording)(DrawCanvas& root) = nullptr;
    /// Whether the command is a vector stroke.
    bool (*isVectorStroke)(const Ref<ICommand>& command) = nullptr;
};

void bindCommandRootHooks(CommandRootHooks hooks);

/// The family of canvas commands. Each is made without arguments, given its fields, marked as a sender when the local
/// user made it, and run only through `CanvasCommandManager::execute`. Each turns into a plain form and back; a reader
/// checks every field it takes. `execute` calls its callback before it returns.
///
/// A command that names a target by id looks it up each time it runs, and changes nothing (still calling back) when
/// the id names nothing of the right kind.

/// A command that changes the canvas root and undoes by giving back the root's state from before.
class CanvasStateCommand : public ARemoteCommand {
public:
    const QString& drawCanvasId() const { return _drawCanvasId; }
    void setDrawCanvasId(const QString& id) { _drawCanvasId = id; }
    bool isExecutable() const override { return true; }
    void execute(Callback<> callback = {}) override;
    void undo(Callback<> callback = {}) override;
    Value serialize() override;
    void deserialize(const Value& form) override;

protected:
    virtual void change(DrawCanvas& canvas) = 0;
    void onDispose() override;

    QString _drawCanvasId;
    Ref<IMemento> _memento;
};

class CMDBackgroundColor final : public CanvasStateCommand {
public:
    QString remoteType() const override { return "CMDBackgroundColor"; }
    bool isUndoable() const override { return true; }
    std::uint32_t backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(std::uint32_t color) { _backgroundColor = color & 0xFFFFFF; }
    Value serialize() override;
    void deserialize(const Value& form) override;

private:
    void change(DrawCanvas& canvas) override;
    std::uint32_t _backgroundColor = 0xFFFFFF;
};

class CMDBackgroundHide final : public CanvasStateCommand {
public:
    QString remoteType() const override { return "CMDBackgroundHide"; }

private:
    void change(DrawCanvas& canvas) override;
};

class CMDBackgroundShow final : public CanvasStateCommand {
public:
    QString remoteType() const override { return "CMDBackgroundShow"; }

private:
    void change(DrawCanvas& canvas) override;
};

class CMDCanvasDisabled final : public CanvasStateCommand {
public:
    QString remoteType() const override { return "CMDCanvasDisabled"; }

private:
    void change(DrawCanvas& canvas) override;
};

class CMDCanvasEnabled final : public CanvasStateCommand {
public:
    QString remoteType() const override { return "CMDCanvasEnabled"; }

private:
    void change(DrawCanvas& canvas) override;
};

class CMDBrushSettings final : public ARemoteCommand {
public:
    QString remoteType() const override { return "CMDBrushSettings"; }
    bool isExecutable() const override { return true; }
    void execute(Callback<> callback = {}) override;
    void undo(Callback<> callback = {}) override;
    Value serialize() override;
    void deserialize(const Value& form) override;

    Ref<BrushSettings> settings;
    Ref<BrushSettings> brushMemento;

protected:
    void onDispose() override;
};

class CMDSync final : public ARemoteCommand {
public:
    QString remoteType() const override { return "CMDSync"; }
    bool isExecutable() const override { return true; }
    void execute(Callback<> callback = {}) override;
    Value serialize() override;
    void deserialize(const Value& form) override;

    QString canvasId, brushId;
    Ref<BrushSettings> settings;

protected:
    void onDispose() override;
};

class CMDClearCanvas final : public ARemoteCommand {
public:
    QString remoteType() const override { return "CMDClearCanvas"; }
    bool isExecutable() const override { return true; }
    bool isUndoable() const override { return true; }
    void execute(Callback<> callback = {}) override;
    void undo(Callback<> callback = {}) override;
    Value serialize() override;
    void deserialize(const Value& form) override;

    QString canvasId;
    bool disposeStoredCommands = false;

protected:
    void onDispose() override;

private:
    Ref<IMemento> _backup;
};

/// Undo and redo name the canvas root; they act on its current history.
class CMDUndo final : public CanvasStateCommand {
public:
    QString remoteType() const override { return "CMDUndo"; }
    void execute(Callback<> callback = {}) override;
    void undo(Callback<> = {}) override {}

private:
    void change(DrawCanvas&) override {}
};

class CMDRedo final : public CanvasStateCommand {
public:
    QString remoteType() const override { return "CMDRedo"; }
    void execute(Callback<> callback = {}) override;
    void undo(Callback<> = {}) override {}

private:
    void change(DrawCanvas&) override {}
};

/// The recording commands name the canvas root as `canvasId` and read their id back.
class RecordCommand : public ARemoteCommand {
public:
    bool isExecutable() const override { return true; }
    Value serialize() override;
    void deserialize(const Value& form) override;
    QString canvasId;

protected:
    DrawCanvas* canvas() const;
};

class CMDStartRecording final : public RecordCommand {
public:
    QString remoteType() const override { return "CMDStartRecording"; }
    void execute(Callback<> callback = {}) override;
    Value serialize() override;
    void deserialize(const Value& form) override;

    Ref<BrushSettings> brushSettings;

protected:
    void onDispose() override;
};

class CMDStopRecord final : public RecordCommand {
public:
    QString remoteType() const override { return "CMDStopRecord"; }
    void execute(Callback<> callback = {}) override;
};

class CMDPauseRecord final : public RecordCommand {
public:
    QString remoteType() const override { return "CMDPauseRecord"; }
    void execute(Callback<> callback = {}) override;
};

class CMDPlayRecord final : public RecordCommand {
public:
    QString remoteType() const override { return "CMDPlayRecord"; }
    void execute(Callback<> callback = {}) override;
};

/// Commands that dispose themselves when the drawing layer goes ("DISPOSE_ALL"); there are thousands of them.
class SelfDisposingCommand : public ARemoteCommand {
protected:
    void construct() override;
    void onDispose() override;

private:
    ListenerSet::Handle _disposeAll = 0;
};

/// One segment of a vector stroke: extends the stroke in progress to `to`.
class CMDDrawVector final : public SelfDisposingCommand {
public:
    QString remoteType() const override { return "CMDDrawVector"; }
    bool isExecutable() const override { return true; }
    void execute(Callback<> callback = {}) override;
    Value serialize() override;
    void deserialize(const Value& form) override;

    QString canvasId;
    QPointF from, to;
    Millis startTime{}, offset{};
};

/// One segment of a bitmap stroke: stamps the brush's shape along the line from `from` to `to`.
class CMDDraw final : public SelfDisposingCommand {
public:
    QString remoteType() const override { return "CMDDraw"; }
    bool isExecutable() const override { return true; }
    void execute(Callback<> callback = {}) override;
    Value serialize() override;
    void deserialize(const Value& form) override;

    QString canvasId, brushControllerId;
    QPointF from, to;
    Millis startTime{}, offset{};
};

/// Starts a bitmap stroke; only stored and received forms make these.
class CMDStartDrawMacro final : public SelfDisposingCommand {
public:
    QString remoteType() const override { return "CMDStartDrawMacro"; }
    bool isExecutable() const override { return true; }
    void execute(Callback<> callback = {}) override;
    Value serialize() override;
    void deserialize(const Value& form) override;

    void createMacro();
    const Ref<DrawMacro>& macro() const { return _macro; }
    void setMacro(Ref<DrawMacro> macro) { _macro = std::move(macro); }
    const QString& macroId() const { return _macroId; }

    QString canvasId, brushControllerId;

protected:
    void onDispose() override;

private:
    Ref<DrawMacro> _macro;
    QString _macroId;
};

class CMDStopDrawMacro final : public SelfDisposingCommand {
public:
    QString remoteType() const override { return "CMDStopDrawMacro"; }
    bool isExecutable() const override { return true; }
    void execute(Callback<> callback = {}) override;
    Value serialize() override;
    void deserialize(const Value& form) override;

    /// The bitmap stroke registered under `macroId`, or null.
    Ref<DrawMacro> macro() const;

    QString macroId;
    Millis totalTime{};
};

class CMDStartDrawVectorMacro final : public SelfDisposingCommand {
public:
    QString remoteType() const override { return "CMDStartDrawVectorMacro"; }
    bool isExecutable() const override { return true; }
    void execute(Callback<> callback = {}) override;
    Value serialize() override;
    void deserialize(const Value& form) override;

    /// Makes the stroke now, so that the caller can take it before running the command.
    void createMacro();
    const Ref<DrawVectorMacro>& macro() const { return _macro; }
    void setMacro(Ref<DrawVectorMacro> macro) { _macro = std::move(macro); }
    const QString& macroId() const { return _macroId; }
    void setStartPosition(QPointF point) { _startPosition = point; }
    QPointF startPosition() const { return _startPosition; }

    QString canvasId, brushControllerId;

protected:
    void onDispose() override;

private:
    Ref<DrawVectorMacro> _macro;
    QString _macroId;
    QPointF _startPosition;
};

class CMDStopDrawVectorMacro final : public SelfDisposingCommand {
public:
    QString remoteType() const override { return "CMDStopDrawVectorMacro"; }
    bool isExecutable() const override { return true; }
    void execute(Callback<> callback = {}) override;
    Value serialize() override;
    void deserialize(const Value& form) override;

    /// The stroke registered under `macroId`, or null.
    Ref<DrawVectorMacro> macro() const;
    /// Its stroke exists and its own player runs: the main timeline waits meanwhile.
    bool hasRunningMacro() const;

    QString macroId;
    Millis totalTime{};
};

/// The pointer commands: never in the live registry, and made for every pointer move.
class AMouseCommand : public ARemoteCommand {
public:
    void setId(const QString& id) override { ACommand::setId(id); }
    bool isExecutable() const override { return true; }
    Value serialize() override { return nullptr; }

protected:
    /// The look rule: the remote look for a peer's command or one that a playing recording replays.
    void applyLook();
};

class CMDMousePointerMove final : public AMouseCommand {
public:
    QString remoteType() const override { return "CMDMousePointerMove"; }
    void execute(Callback<> callback = {}) override;
    Value serialize() override;
    void deserialize(const Value& form) override;
    double x = 0, y = 0;
};

class CMDMousePointerShape final : public AMouseCommand {
public:
    QString remoteType() const override { return "CMDMousePointerShape"; }
    void execute(Callback<> callback = {}) override;
    Value serialize() override;
    void deserialize(const Value& form) override;
    double size = 0;
    std::uint32_t color = 0;
};

class CMDMousePointerHide final : public AMouseCommand {
public:
    QString remoteType() const override { return "CMDMousePointerHide"; }
    void execute(Callback<> callback = {}) override;
    Value serialize() override { return ARemoteCommand::serialize(); }
};

class CMDMousePointerShow final : public AMouseCommand {
public:
    QString remoteType() const override { return "CMDMousePointerShow"; }
    void execute(Callback<> callback = {}) override;
    Value serialize() override { return ARemoteCommand::serialize(); }
};

/// Registers every command type above under its class name, after binding `CommandRootHooks`; defined beside the
/// root, which calls it.
void registerCommandTypes();

} // namespace lm::drawcanvas
