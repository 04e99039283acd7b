#include "animator/codec/animation_data.h"

#include "animator/records/object_vectors.h"
#include "platform/core/property_table.h"

#include <algorithm>

namespace lm::animator {
namespace {

template <class T, auto Field>
NamedProperty listProperty(const char* name) {
    return {
        name, [](const Object& object) { return objectVector(static_cast<const AnimationData&>(object).*Field); },
        [](Object& object, const Value& value) { static_cast<AnimationData&>(object).*Field = objectsFrom<T>(value); }};
}

QString flag(bool on) {
    return on ? "true" : "false";
}

} // namespace

void AnimationData::encode() {
    for (const auto& [uid, animable] : _animables)
        animable->serialize();
}

void AnimationData::wipeSerializedData() {
    for (const auto& [uid, animable] : _animables)
        animable->serializedData = QByteArray();
}

Ref<AnimableObject> AnimationData::getAnimableByTarget(const engine::Node* object) const {
    const auto found = std::ranges::find_if(
        _animables, [&](const auto& entry) { return object && entry.second->getTarget().get() == object; });
    return found == _animables.end() ? nullptr : found->second;
}

Ref<AnimableObject> AnimationData::animable(const QString& uid) const {
    const auto found = std::ranges::find(_animables, uid, &std::pair<QString, Ref<AnimableObject>>::first);
    return found == _animables.end() ? nullptr : found->second;
}

void AnimationData::addAnimable(const QString& uid, const Ref<AnimableObject>& animable) {
    const auto found = std::ranges::find(_animables, uid, &std::pair<QString, Ref<AnimableObject>>::first);
    if (found != _animables.end())
        found->second = animable;
    else
        _animables.emplace_back(uid, animable);
}

std::vector<std::pair<QString, Ref<AnimableObject>>> AnimationData::animableList() const {
    return _animables;
}

QString AnimationData::tracksText() const {
    if (!audioTracks || audioTracks->empty())
        return "[none]";
    QString text;
    for (const auto& track : *audioTracks)
        text += "\n    > " + track->id + ": " + track->name;
    return text;
}

QString AnimationData::describe() const {
    int cameras = 0;
    QString animables;
    int number = 0;
    for (const auto& [uid, animable] : _animables) {
        cameras += as<AnimableCamera>(animable) != nullptr;
        animables += QString("\n    %1. %2: %3 (%4)")
                         .arg(++number)
                         .arg(uid, animable->assetUid(),
                              animable->controller_id.isEmpty() ? AnimationHandlers::DEFAULT_HANDLER_ID
                                                                : animable->controller_id);
    }
    return "AnimationData: '" + name + "'" + "\n  module: " + module + "\n  fps: " + QString::number(fps) +
           "\n  loop: " + flag(loop) + "\n  repeat: " + QString::number(repeat) +
           "\n  repeatDelay: " + numberText(repeatDelay) + "\n  isEditable: " + flag(isEditable) +
           "\n  description: " + description + "\n  cameras: " + QString::number(cameras) +
           "\n  animables: " + (animables.isEmpty() ? "[none]" : animables) + "\n  tracks: " + tracksText() +
           "\n  sceneScale: " + numberText(sceneScale);
}

const PropertyTable& AnimationData::properties() const {
    static const PropertyTable table{Object::properties(),
                                     {
                                         property("name", &AnimationData::name),
                                         property("module", &AnimationData::module),
                                         property("description", &AnimationData::description),
                                         property("fps", &AnimationData::fps),
                                         property("loop", &AnimationData::loop),
                                         property("repeat", &AnimationData::repeat),
                                         property("repeatDelay", &AnimationData::repeatDelay),
                                         property("isEditable", &AnimationData::isEditable),
                                         {"animables",
                                          [](const Object& object) {
                                              auto map = Value::map();
                                              for (const auto& [uid, animable] :
                                                   static_cast<const AnimationData&>(object)._animables)
                                                  map.set(uid, animable);
                                              return map;
                                          },
                                          [](Object& object, const Value& value) {
                                              auto& record = static_cast<AnimationData&>(object);
                                              record._animables.clear();
                                              for (const auto& [uid, item] : value.members())
                                                  if (const auto animable = item.asObject<AnimableObject>())
                                                      record._animables.emplace_back(uid, animable);
                                          }},
                                         listProperty<LabelData, &AnimationData::labels>("labels"),
                                         listProperty<Subtitle, &AnimationData::subtitles>("subtitles"),
                                         listProperty<SlideData, &AnimationData::slides>("slides"),
                                         property("spriteData", &AnimationData::spriteData),
                                         listProperty<AudioAsset, &AnimationData::audioTracks>("audioTracks"),
                                         property("sceneScale", &AnimationData::sceneScale),
                                         property("sceneBounds", &AnimationData::sceneBounds),
                                     }};
    return table;
}

WhiteboardData::WhiteboardData() {
    name = "WB Animation";
    module = "whiteboard";
    description = "Lumetras Whiteboard Animation";
}

QString WhiteboardData::describe() const {
    return "WhiteboardData: '" + name + "'" + "\n  module: " + module + "\n  fps: " + QString::number(fps) +
           "\n  loop: " + flag(loop) + "\n  repeat: " + QString::number(repeat) +
           "\n  repeatDelay: " + numberText(repeatDelay) + "\n  isEditable: " + flag(isEditable) +
           "\n  description: " + description + "\n  tracks: " + tracksText();
}

const PropertyTable& WhiteboardData::properties() const {
    static const PropertyTable table{AnimationData::properties(),
                                     {property("canvasData", &WhiteboardData::canvasData)}};
    return table;
}

} // namespace lm::animator
