#pragma once

#include "animator/codec/animable_object.h"
#include "animator/records/assets.h"
#include "animator/records/label_data.h"
#include "animator/records/slide_data.h"
#include "animator/records/subtitle.h"

namespace lm::animator {

/// The animation record of a lesson payload: its settings, one animable per recorded object keyed by uid, and the
/// subtitles, slides and audio tracks that go with it. Stored as "v001.AnimationData", compressed.
class AnimationData : public Object {
public:
    /// Every animable takes its handler's timeline bytes, ready to be written.
    void encode();
    void decode() {}
    /// Every animable lets go of its timeline bytes.
    void wipeSerializedData();
    /// Looked up by key: a scene of many thousand objects asks this once for each.
    Ref<AnimableObject> getAnimableByTarget(const engine::Node* object) const;
    Ref<AnimableObject> animable(const QString& uid) const;
    /// A known uid keeps its place and takes the new animable.
    void addAnimable(const QString& uid, const Ref<AnimableObject>& animable);
    /// In stored order.
    std::vector<std::pair<QString, Ref<AnimableObject>>> animableList() const;
    /// How many entries the lookups have looked at so far: a load should grow with its objects, not with their square.
    std::size_t probes() const { return _probes; }
    virtual QString describe() const;

    const PropertyTable& properties() const override;

    QString name = "new";
    QString module = "Player";
    QString description = "Lumetras Animation";
    std::uint32_t fps = 30;
    bool loop = false;
    std::uint32_t repeat = 0;
    double repeatDelay = 0;
    bool isEditable = false;
    std::optional<std::vector<Ref<LabelData>>> labels;
    std::optional<std::vector<Ref<Subtitle>>> subtitles;
    std::optional<std::vector<Ref<SlideData>>> slides;
    Value spriteData;
    std::optional<std::vector<Ref<AudioAsset>>> audioTracks;
    double sceneScale = 1;
    Value sceneBounds;

protected:
    QString tracksText() const;

private:
    void setAnimables(std::vector<std::pair<QString, Ref<AnimableObject>>> animables);

    std::vector<std::pair<QString, Ref<AnimableObject>>> _animables;
    QHash<QString, std::size_t> _positions;
    /// Targets change behind the record's back (an animable takes a new one), so every hit is checked and a miss
    /// builds the index again.
    mutable QHash<const engine::Node*, std::size_t> _byTarget;
    mutable std::size_t _probes = 0;
};

/// The whiteboard's record: the drawing canvas's state with the voice as an audio track. Stored as
/// "wb.v001.WhiteboardData".
class WhiteboardData : public AnimationData {
public:
    WhiteboardData();
    QString describe() const override;
    const PropertyTable& properties() const override;

    Value canvasData;
};

} // namespace lm::animator
