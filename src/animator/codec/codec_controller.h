#pragma once

#include "animator/codec/encoders.h"
#include "platform/core/callback.h"
#include "platform/engine/mesh.h"

namespace lm::scene {
class SceneDocument;
}

namespace lm::animator {

/// Ties the scene document of a scene animation to an animation encoder: collects the live scene's animable objects,
/// saves and restores their frame states, writes a payload's scene and animation parts, and reads a payload back into
/// a scene and its timelines.
///
/// Every decoding ends in exactly one call of its callback, with "" on success and otherwise the reason in the user's
/// words, also for a payload without scene, a scene that does not read and timelines that end early. The details of a
/// failure go to the log, never to the user.
class CodecController : public Object {
public:
    explicit CodecController(Ref<scene::SceneDocument> document);

    const Ref<scene::SceneDocument>& sceneDocument() const { return _document; }
    bool hasChanges() const { return _hasChanges; }
    void resetChangeState() { _hasChanges = false; }
    bool isLoaded() const { return _isLoaded; }
    Ref<AnimationData> data() const { return _encoder ? _encoder->data() : nullptr; }
    std::size_t totalFrames() const { return _encoder ? _encoder->totalFrames() : 0; }
    std::size_t totalObjects() const { return _encoder ? _encoder->totalObjects() : 0; }
    const Ref<IAnimationEncoder>& encoder() const { return _encoder; }
    void setEncoder(Ref<IAnimationEncoder> encoder) { _encoder = std::move(encoder); }
    double progress() const { return _progress; }

    void saveFrameState(int frame, engine::Node* target = nullptr);
    void restoreFrameState(int frame, engine::Node* target = nullptr);
    /// The first subtitle of the record that covers the frame, both ends included; "" when none does.
    QString getFrameSubtitle(int frame) const;

    /// Fills the payload's id, scene and animation parts, its labels and its asset count. A scene read from a payload
    /// is written back as it was read, whatever playing it has done to the objects and the camera since; a live
    /// scene is written as it stands. False when the scene could not be written; the payload is then not complete.
    /// Given `record`, the record's AMF3 goes there instead of into the animation part, its pictures held apart, left
    /// for `UnpackedLPL::pack` to join and compress. Throws `codec::SizeError`, having filled nothing, for a scene or
    /// record that would not open again.
    bool encodeToLPL(LPLData& payload, const Value& labels = {}, codec::SplicedBytes* record = nullptr);
    /// Null when the scene writer fails; throws `codec::SizeError` for a scene beyond what a scene file may build.
    QByteArray encodeAWD();

    void decodeFromLPL(const std::shared_ptr<LPLData>& payload, Callback<std::shared_ptr<LPLData>, QString> onDecoded,
                       Callback<double> onProgress = {},
                       std::function<void(const Ref<engine::Mesh>&)> onMeshLoaded = nullptr);
    /// Matches the document's animable objects to the encoder's animables. Throws `FormatError` when a stored
    /// timeline does not read.
    void parseAssets();
    void clear();
    /// Mirrors the live scene into the document (emptied first with `reset`), then gives each object an animable.
    void loadSceneObjects(bool reset = true, std::function<bool(const engine::Node&)> criterion = nullptr);
    void destroy() { clear(); }

private:
    void finish(const QString& message, const QString& detail = {});
    void setProgress(double progress);

    Ref<scene::SceneDocument> _document;
    Ref<IAnimationEncoder> _encoder;
    bool _isLoaded = false;
    bool _hasChanges = false;
    double _progress = 0;
    QString _message;
    std::shared_ptr<LPLData> _payload;
    /// The scene part of the payload last read whole; empty for a scene mirrored from the live one.
    QByteArray _readScene;
    Callback<std::shared_ptr<LPLData>, QString> _onDecoded;
    Callback<double> _onProgress;
    int _decoding = 0; ///< Tells a late answer of an earlier decoding from the current one.
};

} // namespace lm::animator
