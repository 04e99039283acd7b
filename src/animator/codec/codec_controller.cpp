/*
 * Reads a lesson payload into a scene and its timelines, and writes both back. decodeFromLPL picks
 * the encoder by the payload's id, decodes the animation part, then hands the scene part to the
 * document, which answers through callbacks; the loaded one adds the document to the scene,
 * matches nodes to timelines in parseAssets and ends in finish. encodeToLPL goes the other way and
 * reuses the scene bytes kept from the last whole read. loadSceneObjects fills the document from
 * the live scene instead and drops those bytes.
 */
#include "animator/codec/codec_controller.h"

#include "foundation/util/log.h"
#include "scene_format/encoder.h"
#include "scene_format/scene_document.h"
#include "services/lang/term.h"

namespace lm::animator {
namespace {

const QStringList PrimitiveKinds{"PlaneGeometry", "CubeGeometry",    "SphereGeometry", "CylinderGeometry",
                                 "ConeGeometry",  "CapsuleGeometry", "TorusGeometry"};
const QString LogTag = "CodecController.decodeFromLPL()";

// What the user is told; what went wrong in detail goes to the log.
QString noData() {
    return term("CODEC::NO_DATA");
}
QString otherVersion() {
    return term("CODEC::OTHER_VERSION");
}
QString damaged() {
    return term("CODEC::DAMAGED");
}
QString tooLarge() {
    return term("CODEC::TOO_LARGE");
}

/// The scene reader reports in words only; these are the words of its limits.
bool isLimit(const QString& reason) {
    // Depends on the reader's wording: "Too many meshes" counts as a limit and is reported as too
    // large, while a text with none of these words is reported as damaged. A new limit message has
    // to match one of them.
    static const QRegularExpression limits("limit|too large|too deep|deeper than|too many|more .* than|memory",
                                           QRegularExpression::CaseInsensitiveOption);
    return reason.contains(limits);
}

} // namespace

CodecController::CodecController(Ref<scene::SceneDocument> document)
    : _document(std::move(document)), _encoder(Encoders::getEncoder(Encoders::LATEST_SA_ENCODER)) {}

void CodecController::saveFrameState(int frame, engine::Node* target) {
    if (!_encoder)
        return;
    _encoder->saveFrameState(frame, target);
    _hasChanges = true;
}

void CodecController::restoreFrameState(int frame, engine::Node* target) {
    if (_encoder)
        _encoder->restoreFrameState(frame, target);
}

QString CodecController::getFrameSubtitle(int frame) const {
    const auto record = data();
    if (!record || !record->subtitles)
        return "";
    for (const auto& subtitle : *record->subtitles)
        if (subtitle->covers(frame))
            return subtitle->text.isNull() ? QString("") : subtitle->text;
    return "";
}

QByteArray CodecController::encodeAWD() {
    try {
        _document->updateAssets();
        scene::DocumentModel model(_document->document());
        model.globalOptions()->compression = "LZMA";
        scene::LM_AWDEncoder writer;
        QByteArray bytes;
        if (!writer.encode(model, bytes, false))
            return {};
        return bytes;
    } catch (const codec::SizeError&) {
        throw; // a scene that would not open again: the caller tells the user it is too large
    } catch (const Error& error) {
        problems().warn("CodecController.encodeAWD()", error.message());
        return {};
    }
}

bool CodecController::encodeToLPL(LPLData& payload, const Value& labels, codec::SplicedBytes* record) {
    if (!_encoder)
        return false;
    payload.encoder_id = _encoder->version();
    // _readScene holds bytes only if the last decoding went through to its end and no live scene
    // was mirrored since.
    payload.awdData = _readScene.isEmpty() ? encodeAWD() : _readScene;
    // Null, not merely empty, is how encodeAWD reports a failure.
    if (payload.awdData.isNull())
        return false;
    if (record)
        *record = _encoder->encodeRecordSpliced();
    else
        payload.aniData = _encoder->encode();
    payload.addExtraData(LPLData::EXTRAS_LABELS_KEY, labels.isUndefined() ? Value(nullptr) : labels);
    payload.addExtraData(LPLData::EXTRAS_ASSETSCOUNT_KEY, static_cast<int>(_document->assets()->totalAssets()));
    return true;
}

void CodecController::setProgress(double progress) {
    _progress = progress;
    if (_onProgress)
        _onProgress(progress);
}

void CodecController::finish(const QString& message, const QString& detail) {
    if (!detail.isEmpty())
        Log::warning(LogTag, detail);
    _message = message;
    // The callback is moved out of the member before it is called, so it may start another
    // decoding, whose own callback then stays in place. The payload is copied for the same reason:
    // a new decoding replaces _payload.
    const auto onDecoded = std::exchange(_onDecoded, {});
    const auto payload = _payload;
    if (onDecoded)
        onDecoded(payload, message);
}

void CodecController::decodeFromLPL(const std::shared_ptr<LPLData>& payload,
                                    Callback<std::shared_ptr<LPLData>, QString> onDecoded, Callback<double> onProgress,
                                    std::function<void(const Ref<engine::Mesh>&)> onMeshLoaded) {
    const int decoding = ++_decoding;
    _onDecoded = std::move(onDecoded);
    _onProgress = std::move(onProgress);
    _payload = payload;
    _readScene.clear();
    _message = "";
    setProgress(0);
    // Has to come before the encoder is replaced, because clear empties the frame states of the
    // encoder that is still set.
    if (_isLoaded)
        clear();
    _document->clear(true);
    _encoder = payload ? Encoders::getEncoder(payload->encoder_id) : nullptr;
    setProgress(0.05);

    // Tested before the encoder, which is also null without a payload; the other order would
    // report a missing payload as another version.
    if (!payload || !payload->hasData())
        return finish(noData(), "The lesson holds no data.");
    if (!_encoder)
        return finish(otherVersion(), "Codec version not recognized. Codec ID: " + payload->encoder_id.left(64));
    try {
        if (!_encoder->decode(payload->aniData))
            return finish(damaged(), "Animation data decode failed. Codec ID: " + _encoder->version());
    } catch (const codec::SizeError& error) {
        return finish(tooLarge(), "Animation data decode failed: " + error.message());
    } catch (const Error& error) {
        return finish(damaged(), "Animation data decode failed: " + error.message());
    }
    if (payload->awdData.isEmpty())
        return finish(noData(), "The lesson holds no scene.");
    setProgress(0.15);

    // The callbacks hold the controller weakly, so a pending load does not keep it alive, and each
    // of those below compares its decoding number. If a second decoding starts during the first,
    // _decoding is 2, and late answers that carry 1 do nothing.
    const Weak<CodecController> self(this);
    scene::SceneDocument::LoadCallbacks callbacks;
    // Maps the document's share onto the span from 0.05 to 0.9: a share of 0.5 shows as 0.475.
    callbacks.progress = [self, decoding](double share) {
        if (const auto controller = self.lock(); controller && controller->_decoding == decoding)
            controller->setProgress(0.05 + 0.85 * share);
    };
    callbacks.mesh = std::move(onMeshLoaded);
    callbacks.failed = [self, decoding](const QString& reason) {
        if (const auto controller = self.lock(); controller && controller->_decoding == decoding)
            controller->finish(isLimit(reason) ? tooLarge() : damaged(), "Scene data decode failed: " + reason);
    };
    callbacks.loaded = [self, decoding] {
        const auto controller = self.lock();
        if (!controller || controller->_decoding != decoding)
            return;
        controller->_document->addDocumentToScene();
        controller->setProgress(0.9);
        try {
            controller->parseAssets();
        } catch (const codec::SizeError& error) {
            return controller->finish(tooLarge(), "Timeline decode failed: " + error.message());
        } catch (const Error& error) {
            return controller->finish(damaged(), "Timeline decode failed: " + error.message());
        }
        // Reached only once the timelines have been matched, so a failed decoding leaves _isLoaded
        // false and _readScene empty. All of it is set before finish, whose callback may already
        // ask for it or encode again.
        controller->_isLoaded = true;
        controller->_hasChanges = false;
        if (controller->_payload)
            controller->_readScene = controller->_payload->awdData;
        controller->setProgress(1);
        controller->finish("");
    };
    _document->loadAWD(payload->awdData, std::move(callbacks));
}

void CodecController::parseAssets() {
    if (!_encoder)
        return;
    std::vector<Ref<engine::Node>> objects;
    // Animable records give the nodes that receive timelines; an object that is no engine::Node is
    // left out. The other records matter only if they are geometry.
    for (const auto& [object, record] : _document->assets()->getAssets()) {
        if (record->isAnimable()) {
            if (const auto node = as<engine::Node>(object))
                objects.push_back(node);
        } else if (const auto geometry = as<scene::GeometryVO>(record);
                   geometry && object && !PrimitiveKinds.contains(object->kind())) {
            // A "TorusGeometry" keeps its type, while geometry of a kind outside PrimitiveKinds is
            // marked plain.
            geometry->type = scene::GeometryVO::PLAIN;
        }
    }
    _encoder->parseObjects(objects, FrameByFrameAnimationHandler::ID);
}

void CodecController::clear() {
    _isLoaded = false;
    _message = "";
    if (_encoder)
        _encoder->clearFrameStates();
}

void CodecController::loadSceneObjects(bool reset, std::function<bool(const engine::Node&)> criterion) {
    // Without this, encodeToLPL would write the scene of the earlier payload instead of the
    // mirrored one.
    _readScene.clear();
    if (reset)
        _document->clear(true);
    _document->loadSceneToDocument(nullptr, std::move(criterion));
    // Goes through all assets of the document, so without reset the ones it held before are
    // matched again too.
    parseAssets();
}

} // namespace lm::animator
