#pragma once

#include "animator/controller/basic_camera_vo.h"
#include "animator/controller/label_edit_picking.h"
#include "animator/controller/lesson_words.h"
#include "animator/controller/scene_animation_controller.h"
#include "animator/data/lpl_data.h"
#include "animator/structure/scene_element_controller.h"

#include <QImage>

#include <optional>

namespace lm {
class SpriteData;
}
namespace lm::display {
class TextureAtlas;
}
namespace lm::engine {
class Camera;
class Mesh;
class View;
} // namespace lm::engine
namespace lm::scene {
class SceneDocument;
}

namespace lm::animator {

class LabelController;

/// The facade of one animated 3D scene on one 3D view: its scene document, codec controller, playback controller,
/// element structure and icon atlas. It remembers the user's camera, so that a lesson can be watched through its own
/// camera and the user's view given back.
///
/// Its label controller holds the scene's 3D labels: a decoded lesson's dump is loaded into it, and an encoded one
/// comes from it. Its words are loaded again whenever it is shown, as models share one context of words; a facade
/// clears that context only while the words in it are its own, so one that never brought words (the recorder's,
/// over a lesson's scene) leaves the lesson its words.
///
/// What lives apart is held in small pieces that it forwards to: the user's camera (`BasicCameraVO`), the lesson's
/// words (`LessonWords`) and the objects' picking while labels are edited (`LabelEditPicking`).
class SceneAnimation : public Object {
public:
    static inline const QString MAGIC_ID = "LPL";
    static inline const QString VERSION = "0.0.6";
    static inline const QString LOCALE_CONTEXT = "SCENEANIMATION";
    static inline const QString SCENECAMERA_ALIAS = "SCENE_CAMERA";
    static inline const QString ANIMATIONCAMERA_ALIAS = "ANIMATION_CAMERA";

    explicit SceneAnimation(Ref<engine::View> view);

    /// Recorded unless its "animable" extra holds a false value.
    static bool isAnimableByDefault(const engine::Node& object);
    void loadSceneObjects(std::function<bool(const engine::Node&)> criterion = nullptr);

    const Ref<scene::SceneDocument>& sceneDocument() const { return _document; }
    const Ref<SceneAnimationController>& control() const { return _controller; }
    const Ref<CodecController>& codec() const { return _codec; }
    const Ref<SceneElementController>& sceneElements() const { return _elements; }
    const Ref<display::TextureAtlas>& lplAtlas() const { return _atlas; }
    const Ref<LabelController>& labels() const { return _labels; }
    Ref<AnimationData> aniData() const { return _codec->data(); }
    QString encoderVersion() const { return _codec->encoder() ? _codec->encoder()->version() : QString(); }
    QString moduleName() const;
    Ref<engine::Node> sceneContainer() const;
    std::size_t totalFrames() const { return _controller->totalFrames(); }
    std::size_t totalObjects() const { return _codec->totalObjects(); }
    std::vector<Ref<engine::Camera>> cameras() const;
    Ref<engine::Camera> userCamera() const { return _userCamera.camera(); }
    Ref<engine::Camera> currentCamera() const;

    bool isLoaded() const { return _codec->isLoaded() && _extrasLoaded; }
    /// Changes of the labels count too.
    bool hasChanges() const;
    void resetChangeState();

    bool saveFrame(engine::Node* object = nullptr);
    void saveFrameAt(int frame, engine::Node* object = nullptr);
    void restoreFrame(int frame = -1, engine::Node* object = nullptr);
    QString getFrameSubtitle(int frame = -1) const;

    bool isAnimationCamera() const;
    void setAnimationCamera(std::size_t index = 0);
    /// With `originalState` the user's camera takes the place of the one shown now, so the picture does not jump.
    /// Either way its controller goes on from the placement given back, not from the orbit it held before.
    void restoreUserCamera(bool originalState = false);

    /// Null when the scene could not be written.
    std::shared_ptr<LPLData> encodeToLPL(std::shared_ptr<LPLData> payload = nullptr);
    /// The same payload with its animation record still to be compressed, which may then be done on a worker; none
    /// when the scene could not be written. Throws `codec::SizeError` as `encodeToLPL` does.
    std::optional<UnpackedLPL> encodeUnpacked();
    /// Encodes the take's timelines over several turns of the loop, so that `encodeUnpacked` after `then` holds the
    /// window a moment (see `IAnimationEncoder::prepareTimelines`).
    void prepareTimelines(Callback<> then);
    QByteArray encodeAWD() { return _codec->encodeAWD(); }
    /// Ends in one call of `onDecoded`: "" once the scene, its words, structure and icons are in place, else the
    /// reason. A bad icon atlas costs only the icons.
    void decodeFromLPL(const std::shared_ptr<LPLData>& payload, Callback<QString> onDecoded,
                       Callback<double> onProgress = {},
                       std::function<void(const Ref<engine::Mesh>&)> onMeshLoaded = nullptr);
    void attachElementsIcons(const Ref<display::TextureAtlas>& atlas);

    void show();
    void hide();
    bool enableSelection();
    void disableSelection() { _elements->disableSelection(); }
    void loadLocaleData(const Value& localeXml);
    void loadStructureData(const Value& structureXml);
    /// Answers through `onLoaded`, with no atlas when the picture cannot be read.
    void loadAtlasData(const QByteArray& image, const QByteArray& atlasXml, Callback<> onLoaded = {});

    void setSubtitles(const std::vector<Ref<Subtitle>>& subtitles);
    std::vector<Ref<Subtitle>> getSubtitles() const;
    /// Throws without a record.
    void setSlides(const std::vector<Ref<SlideData>>& slides);
    std::vector<Ref<SlideData>> getSlides() const;
    /// The state of the module's 2D overlay that goes with the recording. Throws without a record.
    void setSpriteData(const Ref<SpriteData>& spriteData);
    /// A new, empty one before a lesson is loaded or when the lesson holds none.
    Ref<SpriteData> getSpriteData() const;
    /// The labels as they are now, as a label dump.
    Value labelsData() const { return dumpLabelsData(); }
    Value dumpLabelsData() const;
    /// Loads the dump against the lesson's animables; none clears the labels.
    void loadLabelData(const Value& labelData);
    void clearLabelsData();
    /// Called with true while the user drags a label, so that the camera keeps still.
    void setCameraLockCallback(Callback<bool> callback);

    void eraseAnimation();
    void resetData();
    void disposeAnimation();
    /// The lesson as it first showed: its first frame, its elements and its own labels, none of them changed.
    void resetState();
    void destroy(bool disposeAssets = true);

    std::function<bool(const engine::Node&)> animableCriteria;

private:
    /// While labels are being edited, a touch on the scene is for the labels alone (see `LabelEditPicking`).
    void onLabelEditModeChanged();
    void disposeAtlas();
    void finishDecoding(const Callback<QString>& onDecoded);

    Ref<engine::View> _view;
    Ref<scene::SceneDocument> _document;
    Ref<CodecController> _codec;
    Ref<SceneAnimationController> _controller;
    Ref<SceneElementController> _elements;
    Ref<display::TextureAtlas> _atlas;
    BasicCameraVO _userCamera;
    Ref<LabelController> _labels;
    /// The words of the lesson and of its structure, filed again at every `show`.
    Ref<LessonWords> _words = make<LessonWords>(LOCALE_CONTEXT);
    bool _extrasLoaded = false;
    /// The labels that the lesson's file brings, which a reset gives back.
    Value _ownLabels;
    bool _labelsWereVisible = false;
    LabelEditPicking _editPicking;
    int _decoding = 0;
};

} // namespace lm::animator
