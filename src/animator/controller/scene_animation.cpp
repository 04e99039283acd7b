/*
 * Binds one view to a scene document, codec, playback controller, elements and labels, and mostly
 * forwards to them. Decoding runs in stages: the codec answers, then words, labels and structure
 * are loaded, then the icon atlas, and finishDecoding sets the loaded flag and reports success.
 * The stages share the number in _decoding, by which an answer that a newer decode or destroy has
 * overtaken is dropped. The record from aniData() can be null, so the methods that use it check it
 * first.
 */
#include "animator/controller/scene_animation.h"

#include "animator/labels/label_controller.h"
#include "animator/records/animable_extra_properties.h"
#include "foundation/util/system.h"
#include "model/records/sprite_data.h"
#include "platform/display/texture/texture.h"
#include "platform/display/texture/texture_atlas.h"
#include "platform/engine/view.h"
#include "scene_format/scene_document.h"
#include "shell/lumetra.h"
#include "viewmanager/cameracontroller/interest_camera_controller.h"

namespace lm::animator {
namespace {

// An icon picture and the XML that describes it. Both are taken at the same resolution, as the XML
// of one does not fit the picture of the other.
struct AtlasSource {
    QByteArray image;
    QByteArray xml;
};

/// The high-resolution icons where the screen wants them and the lesson has both halves, else the low-resolution ones.
AtlasSource atlasOf(const LPLData& decoded) {
    // Without a living stage the high-resolution icons are wanted whatever the device says.
    const bool wantsHighResolution = !(*Lumetra::STAGE).lock() || MobileUtil::isHighResolution();
    AtlasSource source{decoded.getExtraData(LPLData::EXTRAS_ATLASIMG_HD_KEY).toBytes(),
                       decoded.getExtraData(LPLData::EXTRAS_ATLASXML_HD_KEY).toString().toUtf8()};
    // One missing half drops the whole pair: a high-resolution picture without its XML gives way
    // to the low-resolution picture and XML. Those may be empty too, and loadAtlasData then makes
    // no atlas.
    if (!wantsHighResolution || source.image.isEmpty() || source.xml.isEmpty())
        source = {decoded.getExtraData(LPLData::EXTRAS_ATLASIMG_SD_KEY).toBytes(),
                  decoded.getExtraData(LPLData::EXTRAS_ATLASXML_SD_KEY).toString().toUtf8()};
    return source;
}

} // namespace

// The order follows what each piece is built from: the codec needs the document, and the playback
// controller needs the codec. The user's camera is taken from the view here, before a lesson can
// put its own there.
SceneAnimation::SceneAnimation(Ref<engine::View> view) : _view(std::move(view)) {
    _view->camera()->setName(SCENECAMERA_ALIAS);
    _userCamera = BasicCameraVO(*_view);
    _document = make<scene::SceneDocument>(*_view);
    _codec = make<CodecController>(_document);
    _controller = make<SceneAnimationController>(_codec);
    _elements = make<SceneElementController>(_view);
    _controller->onStateRestored = {this, [this] { _elements->hideUnselectedElements(); }};
    _labels = make<LabelController>(_view);
    _labels->on(LabelController::EDITMODE_CHANGED, this, &SceneAnimation::onLabelEditModeChanged);
}

void SceneAnimation::onLabelEditModeChanged() {
    _editPicking.setEditing(_labels->isEditMode(), *_document->assets());
}

bool SceneAnimation::hasChanges() const {
    return _codec->hasChanges() || _labels->hasChanges();
}

void SceneAnimation::resetChangeState() {
    _codec->resetChangeState();
    _labels->resetChangeState();
}

Value SceneAnimation::dumpLabelsData() const {
    return _labels->dumpLabelsData();
}

void SceneAnimation::loadLabelData(const Value& labelData) {
    const auto record = aniData();
    // Labels are loaded against the record's animables, so without a record a dump cannot be used,
    // and the labels shown before are cleared as well.
    if (labelData.isNull() || !record)
        return clearLabelsData();
    _labels->loadLabels(labelData, record->animableList());
}

void SceneAnimation::clearLabelsData() {
    _labels->clear();
}

void SceneAnimation::setCameraLockCallback(Callback<bool> callback) {
    _labels->setCameraLockCallback(std::move(callback));
}

bool SceneAnimation::isAnimableByDefault(const engine::Node& object) {
    if (!object.extra.contains(AnimableExtraProperties::ANIMABLE))
        return true;
    const Value mark = object.extra.get(AnimableExtraProperties::ANIMABLE);
    return mark.isNull() || mark.toBool();
}

void SceneAnimation::loadSceneObjects(std::function<bool(const engine::Node&)> criterion) {
    // A criterion passed in wins over animableCriteria, which wins over the default.
    if (!criterion)
        criterion = animableCriteria ? animableCriteria : &SceneAnimation::isAnimableByDefault;
    _codec->loadSceneObjects(true, std::move(criterion));
}

QString SceneAnimation::moduleName() const {
    const auto record = aniData();
    return record ? record->module : QString();
}

Ref<engine::Node> SceneAnimation::sceneContainer() const {
    return _document->container();
}

std::vector<Ref<engine::Camera>> SceneAnimation::cameras() const {
    return _document->cameras();
}

Ref<engine::Camera> SceneAnimation::currentCamera() const {
    return _view->camera();
}

bool SceneAnimation::saveFrame(engine::Node* object) {
    // With -1 the current frame is saved and the position moves one frame on. A frame number given
    // to saveFrameAt leaves the position where it is.
    _controller->saveState(-1, object);
    return true;
}

void SceneAnimation::saveFrameAt(int frame, engine::Node* object) {
    _controller->saveState(frame, object);
}

void SceneAnimation::restoreFrame(int frame, engine::Node* object) {
    _controller->restoreState(frame, object);
}

QString SceneAnimation::getFrameSubtitle(int frame) const {
    return _codec->getFrameSubtitle(frame == -1 ? _controller->currentFrame() : frame);
}

bool SceneAnimation::isAnimationCamera() const {
    // Judged by the user's camera alone: whatever other camera the view shows counts as the
    // animation's.
    return !_userCamera.isShownOn(*_view);
}

void SceneAnimation::setAnimationCamera(std::size_t index) {
    const auto list = cameras();
    // An index past the end is ignored, so the default 0 changes nothing in a lesson without
    // cameras.
    if (index < list.size()) {
        _view->setCamera(list[index]);
        _labels->followCamera();
    }
}

void SceneAnimation::restoreUserCamera(bool originalState) {
    if (!_userCamera.giveBack(*_view, originalState))
        return;
    // The camera's controller still holds the orbit that it had before the view looked elsewhere, and would take the
    // camera back there at its next step: a drag would start from a view that is no longer shown. It takes up the
    // placement given back instead, at once.
    const auto& camera = _userCamera.camera();
    // The cast gives null for a camera with no controller or with one of another kind, and there
    // is then no orbit to update.
    if (auto* orbit = dynamic_cast<InterestCameraController*>(camera->controller().get()))
        orbit->updateByTransform(camera->transform(), false);
    _labels->followCamera();
}

std::shared_ptr<LPLData> SceneAnimation::encodeToLPL(std::shared_ptr<LPLData> payload) {
    if (!payload)
        payload = std::make_shared<LPLData>();
    // On success the caller gets back the very payload that it passed in, now filled.
    return _codec->encodeToLPL(*payload, _labels->dumpLabelsData()) ? payload : nullptr;
}

std::optional<UnpackedLPL> SceneAnimation::encodeUnpacked() {
    LPLData payload;
    codec::SplicedBytes record;
    if (!_codec->encodeToLPL(payload, _labels->dumpLabelsData(), &record))
        return {};
    UnpackedLPL unpacked = payload.unpacked();
    // The record was written to the separate buffer, so it is put in after unpacked() has made the
    // rest of the result.
    unpacked.record = std::move(record);
    return unpacked;
}

void SceneAnimation::prepareTimelines(Callback<> then) {
    if (const auto& encoder = _codec->encoder())
        return encoder->prepareTimelines(std::move(then));
    // Without an encoder there is nothing to prepare, but the caller goes on only through this
    // call.
    then();
}

void SceneAnimation::decodeFromLPL(const std::shared_ptr<LPLData>& payload, Callback<QString> onDecoded,
                                   Callback<double> onProgress,
                                   std::function<void(const Ref<engine::Mesh>&)> onMeshLoaded) {
    if (!payload || !payload->hasData()) {
        // Nothing to wait for: say so at once, so that whoever shows the loading can end it.
        if (onDecoded)
            onDecoded("ERROR: CodecController.decode(): The lesson holds no data.");
        return;
    }
    // Raised only when there is data, so an empty payload does not cancel a decode under way. If
    // decode 1 is still running when decode 2 begins, _decoding is 2, and the answer to 1 is
    // dropped without calling its onDecoded.
    const int decoding = ++_decoding;
    _codec->decodeFromLPL(
        payload,
        {this,
         [this, decoding, onDecoded](const std::shared_ptr<LPLData>& decoded, const QString& message) {
             if (decoding != _decoding)
                 return;
             // A message means failure: the words, labels, structure and icons of this payload are
             // not loaded.
             if (!message.isEmpty()) {
                 if (onDecoded)
                     onDecoded(message);
                 return;
             }
             loadLocaleData(decoded->getExtraData(LPLData::EXTRAS_LOCALE_KEY));
             // Kept apart from the label controller, whose labels the user may edit, so that
             // resetState can load the lesson's own again.
             _ownLabels = decoded->getLabelsData();
             loadLabelData(_ownLabels);
             loadStructureData(decoded->getExtraData(LPLData::EXTRAS_STRUCT_KEY));
             const auto atlas = atlasOf(*decoded);
             loadAtlasData(atlas.image, atlas.xml, {this, [this, decoding, onDecoded] {
                                                        // The atlas may arrive in a later turn of the loop,
                                                        // when another decode may have begun, so the number
                                                        // is checked a second time.
                                                        if (decoding == _decoding)
                                                            finishDecoding(onDecoded);
                                                    }});
         }},
        std::move(onProgress), std::move(onMeshLoaded));
}

void SceneAnimation::finishDecoding(const Callback<QString>& onDecoded) {
    if (_atlas)
        attachElementsIcons(_atlas);
    // isLoaded() needs this flag besides the codec's own. It is set before onDecoded runs, so that
    // the caller already finds the lesson loaded.
    _extrasLoaded = true;
    _controller->setCurrentFrame(0);
    // A lesson of one frame stays as it was decoded; from two frames on, the first is applied to
    // the scene.
    if (totalFrames() > 1)
        restoreFrame(0);
    const auto list = cameras();
    if (!list.empty()) {
        list.front()->setName(ANIMATIONCAMERA_ALIAS);
        _userCamera.startFrom(*list.front());
    }
    // Comes after the loading and restoring above, so that a lesson just opened does not report
    // them as changes by the user.
    resetChangeState();
    if (onDecoded)
        onDecoded("");
}

void SceneAnimation::attachElementsIcons(const Ref<display::TextureAtlas>& atlas) {
    if (_elements->model())
        _elements->model()->attachIcons(atlas);
}

void SceneAnimation::show() {
    _words->fileAgain();
    if (const auto& root = sceneContainer(); root && _view->scene())
        _view->scene()->addChild(root);
    // Labels come back only if hide() found them visible. The flag starts as false, so a first
    // show leaves them as they are.
    if (_labelsWereVisible)
        _labels->showLabels();
    enableSelection();
}

void SceneAnimation::hide() {
    // Hidden, its labels take no touches: the model shown instead has the view to itself.
    _labelsWereVisible = _labels->isVisible();
    if (_labels->isEditMode())
        _labels->disableEditMode();
    _labels->hideLabels();
    if (const auto& root = sceneContainer())
        root->removeFromParent();
    disableSelection();
    if (const auto& layers = _elements->layersGroup())
        layers->setAlpha(1);
}

bool SceneAnimation::enableSelection() {
    if (!_elements->systemsGroup())
        return false;
    _elements->enableSelection(_elements->systemsGroup());
    return true;
}

void SceneAnimation::loadLocaleData(const Value& localeXml) {
    const QString text = localeXml.toString();
    // An empty text is not filed, as it would replace the words kept for fileAgain with nothing.
    if (!text.isEmpty())
        _words->setLessonWords(text.toUtf8());
}

void SceneAnimation::loadStructureData(const Value& structureXml) {
    const QString text = structureXml.toString();
    if (text.isEmpty())
        return;
    // Without a record the structure is still loaded, only with no animables to go with it. The
    // same XML is filed as words afterwards.
    const auto record = aniData();
    _elements->loadStructure(text.toUtf8(),
                             record ? record->animableList() : std::vector<std::pair<QString, Ref<AnimableObject>>>{});
    _words->setStructureWords(text.toUtf8());
}

void SceneAnimation::loadAtlasData(const QByteArray& image, const QByteArray& atlasXml, Callback<> onLoaded) {
    // Having no icons is no failure, and onLoaded must still be called, since decodeFromLPL
    // finishes only through it.
    if (image.isEmpty() || atlasXml.isEmpty()) {
        if (onLoaded)
            onLoaded();
        return;
    }
    // The old atlas goes at once and the new one is made later, so lplAtlas() is null in between.
    disposeAtlas();
    after(0ms, [this, image, atlasXml, onLoaded] {
        try {
            _atlas = make<display::TextureAtlas>(display::Texture::fromBytes(image), atlasXml);
        } catch (const Error& error) {
            problems().warn("SceneAnimation.loadAtlasData()", "The lesson's icons are left out: " + error.message());
        }
        // Stands outside the try, so a picture that cannot be read still lets the decode finish,
        // and an error thrown by onLoaded is not reported as one of the icons.
        if (onLoaded)
            onLoaded();
    });
}

void SceneAnimation::setSubtitles(const std::vector<Ref<Subtitle>>& subtitles) {
    // Without a record the subtitles are dropped silently, whereas setSlides and setSpriteData
    // throw.
    if (const auto record = aniData())
        record->subtitles = subtitles;
}

std::vector<Ref<Subtitle>> SceneAnimation::getSubtitles() const {
    const auto record = aniData();
    // A record alone is not enough: the list stays empty until the codec says that it is loaded.
    return _codec->isLoaded() && record && record->subtitles ? *record->subtitles : std::vector<Ref<Subtitle>>{};
}

void SceneAnimation::setSlides(const std::vector<Ref<SlideData>>& slides) {
    const auto record = aniData();
    if (!record)
        throw Error("CodecController data not ready");
    record->slides = slides;
}

std::vector<Ref<SlideData>> SceneAnimation::getSlides() const {
    const auto record = aniData();
    return _codec->isLoaded() && record && record->slides ? *record->slides : std::vector<Ref<SlideData>>{};
}

void SceneAnimation::setSpriteData(const Ref<SpriteData>& spriteData) {
    const auto record = aniData();
    if (!record)
        throw Error("CodecController data not ready");
    // A null is stored as a null value, for which getSpriteData gives a new, empty object.
    record->spriteData = spriteData ? Value(Ref<Object>(spriteData)) : Value(nullptr);
}

Ref<SpriteData> SceneAnimation::getSpriteData() const {
    const auto record = aniData();
    const auto stored = _codec->isLoaded() && record ? record->spriteData.asObject<SpriteData>() : nullptr;
    // The new object is not put into the record, so changes made to it are kept only if it is
    // passed to setSpriteData.
    return stored ? stored : make<SpriteData>();
}

void SceneAnimation::disposeAtlas() {
    // The member is emptied before anything is disposed, so a repeated call does nothing. The
    // texture is reached through the atlas and therefore goes first.
    if (const auto atlas = std::exchange(_atlas, nullptr)) {
        if (atlas->texture())
            atlas->texture()->dispose();
        atlas->dispose();
    }
}

// Removes the recording, labels and icons but leaves the scene document, which resetData clears in
// addition.
void SceneAnimation::eraseAnimation() {
    _controller->setCurrentFrame(0);
    _codec->clear();
    _labels->clear();
    if (_labels->isEditMode())
        _labels->disableEditMode();
    disposeAtlas();
    resetChangeState();
}

void SceneAnimation::resetData() {
    _extrasLoaded = false;
    _ownLabels = Value();
    // With true the user's camera first copies the lens and placement of the camera shown, so the
    // picture does not jump when the lesson is taken away.
    restoreUserCamera(true);
    eraseAnimation();
    _document->clear(true);
    _words->forget();
}

void SceneAnimation::disposeAnimation() {
    _document->clear(true);
    resetData();
}

void SceneAnimation::resetState() {
    restoreFrame(0);
    _elements->reset();
    // A lesson without labels has a null here, and loadLabelData then clears those that the user
    // added.
    loadLabelData(_ownLabels);
    // Only the labels' changes are reset; those that the codec knows of still count in
    // hasChanges().
    _labels->resetChangeState();
}

void SceneAnimation::destroy(bool disposeAssets) {
    // Raised first, so that a decode still running finds its number out of date and does not touch
    // the pieces destroyed below.
    ++_decoding;
    // Hiding uses the labels and elements, so it must happen before they are destroyed. Without
    // disposeAssets the scene stays in the view.
    if (disposeAssets)
        hide();
    _extrasLoaded = false;
    restoreUserCamera();
    // Emptied once the view is given back, so the restoreUserCamera(true) that disposeAnimation
    // reaches through resetData finds no camera and cannot alter the placement just restored.
    _userCamera = {};
    _elements->destroy();
    _labels->destroy();
    disposeAtlas();
    if (disposeAssets)
        disposeAnimation();
    _document->destroy(disposeAssets);
    _codec->destroy();
    _controller->destroy();
    // After disposeAnimation the words are already forgotten and this does nothing; without it,
    // they would stay in the shared context.
    _words->clearOwn();
}

} // namespace lm::animator
