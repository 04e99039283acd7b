#pragma once

#include "drawcanvas/mementos/mementos.h"
#include "drawcanvas/remote/remote_object.h"
#include "drawing/shapes/shape_mementos.h"

namespace lm::drawcanvas {
class DrawCanvas;
}

namespace lm::drawing {

class ShapeObject;

/// The drawing layer's own canvas commands. Like every canvas command they run only through
/// `CanvasCommandManager::execute`, which records them, hands senders to a peer and keeps undoable ones.
///
/// Their plain forms come from recordings and peers, so the names in them are checked before anything is made or
/// touched: a `shapeType` must be one of the three shape kinds, a `shapeId` may only name a shape (or nothing), and a
/// `canvasId` only a canvas root. Anything else is dropped, and the command does nothing when run.

/// What the three shape commands share: the shape by id and kind, and the state they carry.
class ShapeCommand : public drawcanvas::ARemoteCommand {
public:
    const QString& shapeId() const { return _shapeId; }
    void setShapeId(const QString& id) { _shapeId = id; }
    const QString& shapeType() const { return _shapeType; }
    void setShapeType(const QString& type) { _shapeType = type; }
    const Ref<ShapeMemento>& settings() const { return _settings; }
    void setSettings(Ref<ShapeMemento> settings) { _settings = std::move(settings); }

    bool isExecutable() const override { return true; }
    Value serialize() override;
    /// Takes the fields only when `shapeType` is a shape kind; then fills a new memento of that kind from `settings`.
    void deserialize(const Value& form) override;

    /// The live shape of this id; null when the id names nothing or something that is not a shape.
    static Ref<ShapeObject> shapeNamed(const QString& id);
    /// A new shape of a kind, through the registry of types; null for any other name.
    static Ref<ShapeObject> createShape(const QString& type);
    /// The canvas root of this id, or null.
    static drawcanvas::DrawCanvas* canvasNamed(const QString& id);
    /// Builds a shape as its creators do and puts it into a new container on the canvas; null when the canvas or the
    /// kind is not there, or the id belongs to something else.
    static Ref<ShapeObject> buildShape(const QString& type, const QString& id, const QString& canvasId,
                                       const Ref<ShapeMemento>& settings);
    /// Removes the shape's container from the canvas and disposes it, with the shape.
    static void removeShape(const QString& id);

protected:
    void onDispose() override;

    QString _shapeId;
    QString _shapeType;
    Ref<ShapeMemento> _settings;
};

/// A shape command that names the canvas the shape lives on, so that it can build the shape there.
class CanvasShapeCommand : public ShapeCommand {
public:
    bool isUndoable() const override { return true; }
    const QString& canvasId() const { return _canvasId; }
    void setCanvasId(const QString& id) { _canvasId = id; }
    Value serialize() override;
    /// Takes the canvas id only when the shape fields were taken.
    void deserialize(const Value& form) override;

protected:
    QString _canvasId;
};

/// Puts a new shape on the canvas; undoing takes it away again, and a redo rebuilds it under the same id.
class CMDNewShape final : public CanvasShapeCommand {
public:
    QString remoteType() const override { return "CMDNewShape"; }
    void execute(Callback<> callback = {}) override;
    void undo(Callback<> callback = {}) override;
};

/// Takes a shape away; undoing builds it again from the state it had.
class CMDDeleteShape final : public CanvasShapeCommand {
public:
    QString remoteType() const override { return "CMDDeleteShape"; }
    void execute(Callback<> callback = {}) override;
    void undo(Callback<> callback = {}) override;
};

/// Applies a state to a shape. An undoable one takes the shape's baseline as its `memento` the first time it runs
/// and makes its settings the new baseline; the steps of a gesture are not undoable and leave the baseline alone.
class CMDShapeSettings final : public ShapeCommand {
public:
    QString remoteType() const override { return "CMDShapeSettings"; }
    bool isUndoable() const override { return _isUndoable; }
    void setIsUndoable(bool undoable) { _isUndoable = undoable; }
    const Ref<ShapeMemento>& memento() const { return _memento; }
    void execute(Callback<> callback = {}) override;
    void undo(Callback<> callback = {}) override;
    Value serialize() override;
    void deserialize(const Value& form) override;

protected:
    void onDispose() override;

private:
    bool _isUndoable = false;
    Ref<ShapeMemento> _memento;
};

/// Brings a peer's brush into line with the controller's. The sender's plain form carries its brush at that moment.
class CMDSyncPeers final : public drawcanvas::ARemoteCommand {
public:
    QString remoteType() const override { return "CMDSyncPeers"; }
    bool isExecutable() const override { return true; }
    QString canvasId;
    int stageWidth() const { return _stageWidth; }
    int stageHeight() const { return _stageHeight; }
    const Ref<drawcanvas::BrushSettings>& brushSettings() const { return _brushSettings; }
    void execute(Callback<> callback = {}) override;
    Value serialize() override;
    void deserialize(const Value& form) override;

protected:
    void onDispose() override;

private:
    int _stageWidth = 0;
    int _stageHeight = 0;
    Ref<drawcanvas::BrushSettings> _brushSettings;
};

/// A message from one drawing overlay to its peer's.
class CMDCanvasMessage final : public drawcanvas::ARemoteCommand {
public:
    QString remoteType() const override { return "CMDCanvasMessage"; }
    bool isExecutable() const override { return true; }
    Value message;
    void execute(Callback<> callback = {}) override;
    Value serialize() override;
    void deserialize(const Value& form) override;

    /// Where a received message goes: the open overlay fills it.
    static inline Callback<Value> receiver;
};

/// The five commands and the three shape kinds, in the registry of remote types.
void registerDrawingTypes();

} // namespace lm::drawing
