/*
 * Holds the animation record in memory: a list of animables in stored order with two hash indexes
 * beside it, and the property tables that carry the record's fields in and out by name. The uid
 * index has to match the list at all times, so the list is replaced as a whole only through
 * `setAnimables` and grows only through `addAnimable`. The target index is merely a hint, checked
 * on each use and rebuilt when it fails. The whiteboard record reuses the fields and the table and
 * adds its canvas state.
 */
#include "animator/codec/animation_data.h"

#include "animator/records/object_vectors.h"
#include "platform/core/property_table.h"

#include <algorithm>

namespace lm::animator {
namespace {

// The member pointer is a template argument, so neither lambda captures anything. The casts are
// unchecked: the entry may only be used on an `AnimationData` or a class derived from it, which
// holds for the tables below.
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

// The number that `serialize` returns is ignored here; the encoder's `writeRecord` calls
// `serialize` itself because it needs that number.
void AnimationData::encode() {
    for (const auto& [uid, animable] : _animables)
        animable->serialize();
}

void AnimationData::wipeSerializedData() {
    // Assigning an empty array drops only this animable's hold on the bytes. Whoever else shares
    // them, such as another animable with the same block, keeps them.
    for (const auto& [uid, animable] : _animables)
        animable->serializedData = QByteArray();
}

Ref<AnimableObject> AnimationData::getAnimableByTarget(const engine::Node* object) const {
    if (!object)
        return nullptr;
    // An indexed position counts only if it still lies in the list and the animable there still
    // has this target. That is why `addAnimable` can replace an animable without touching
    // `_byTarget`.
    const auto holds = [&](std::size_t position) {
        return position < _animables.size() && _animables[position].second->getTarget().get() == object;
    };
    ++_probes;
    if (const auto found = _byTarget.constFind(object); found != _byTarget.cend() && holds(*found))
        return _animables[*found].second;
    // The rebuild below visits each animable once, so a miss is counted as the whole length of the
    // list.
    _probes += _animables.size();
    // Walking from the back lets lower positions overwrite higher ones: with one target at
    // positions 0 and 3, 3 is inserted first and 0 then replaces it. Animables without a target
    // are left out.
    _byTarget.clear();
    // The first animable of a target answers for it, as a walk from the front would find it.
    for (std::size_t position = _animables.size(); position-- > 0;)
        if (const auto target = _animables[position].second->getTarget())
            _byTarget.insert(target.get(), position);
    const auto found = _byTarget.constFind(object);
    return found != _byTarget.cend() && holds(*found) ? _animables[*found].second : nullptr;
}

Ref<AnimableObject> AnimationData::animable(const QString& uid) const {
    ++_probes;
    const auto found = _positions.constFind(uid);
    // An unknown uid gives null, which `createUID` in the encoder takes to mean that the uid is
    // free.
    return found == _positions.cend() ? nullptr : _animables[*found].second;
}

void AnimationData::addAnimable(const QString& uid, const Ref<AnimableObject>& animable) {
    ++_probes;
    if (const auto found = _positions.constFind(uid); found != _positions.cend()) {
        _animables[*found].second = animable;
        return;
    }
    // The position is the list's size before the append, so this line has to stay ahead of
    // `emplace_back`: the first animable gets 0, the second 1.
    _positions.insert(uid, _animables.size());
    _animables.emplace_back(uid, animable);
}

void AnimationData::setAnimables(std::vector<std::pair<QString, Ref<AnimableObject>>> animables) {
    // Both indexes hold positions in the old list, so they are emptied with it. `_byTarget` is
    // left for the first lookup to fill. Should a uid occur twice, both entries stay in the list
    // and the later one answers to the uid: for a, b, a the index says 2 for a.
    _animables = std::move(animables);
    _positions.clear();
    _byTarget.clear();
    for (std::size_t position = 0; position < _animables.size(); ++position)
        _positions.insert(_animables[position].first, position);
}

std::vector<std::pair<QString, Ref<AnimableObject>>> AnimationData::animableList() const {
    // The vector is copied while its refs still point at the record's own animables. A caller may
    // therefore change the animables through it, and its loop is not disturbed when the record
    // gains another.
    return _animables;
}

QString AnimationData::tracksText() const {
    // An absent list and an empty one read the same. Otherwise each track starts with its own line
    // break, so the text follows directly on the "tracks: " label.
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
        // The comparison adds 1 for a camera and 0 for anything else.
        cameras += as<AnimableCamera>(animable) != nullptr;
        // The number is filled in first, alone. The three texts then go in through one `arg` call,
        // which replaces their markers together, so a uid that happens to contain "%3" is not
        // itself filled in. An empty `controller_id` is shown as the default handler's id.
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
    // Built on the first call and shared by every record from then on, which works because the
    // entries hold member pointers and captureless functions, never a particular object. The
    // parent's table is passed in first, so its entries are part of this one.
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
                                              // Written from the list rather than from
                                              // `_positions`, since a `QHash` keeps no order of
                                              // its own.
                                              auto map = Value::map();
                                              for (const auto& [uid, animable] :
                                                   static_cast<const AnimationData&>(object)._animables)
                                                  map.set(uid, animable);
                                              return map;
                                          },
                                          [](Object& object, const Value& value) {
                                              // Entries that are not animables are dropped without
                                              // an error. The rest go through `setAnimables`,
                                              // because assigning `_animables` directly would
                                              // leave the uid index pointing into the previous
                                              // list.
                                              std::vector<std::pair<QString, Ref<AnimableObject>>> animables;
                                              for (const auto& [uid, item] : value.members())
                                                  if (const auto animable = item.asObject<AnimableObject>())
                                                      animables.emplace_back(uid, animable);
                                              static_cast<AnimationData&>(object).setAnimables(std::move(animables));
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
    // These fields belong to the base class, so their defaults can only be replaced in the body,
    // not in an initializer list.
    name = "WB Animation";
    module = "whiteboard";
    description = "Lumetras Whiteboard Animation";
}

QString WhiteboardData::describe() const {
    // Leaves out the cameras, the animables and the scene scale that the base class's text has.
    return "WhiteboardData: '" + name + "'" + "\n  module: " + module + "\n  fps: " + QString::number(fps) +
           "\n  loop: " + flag(loop) + "\n  repeat: " + QString::number(repeat) +
           "\n  repeatDelay: " + numberText(repeatDelay) + "\n  isEditable: " + flag(isEditable) +
           "\n  description: " + description + "\n  tracks: " + tracksText();
}

const PropertyTable& WhiteboardData::properties() const {
    // Extends the table of `AnimationData`, whose casts hold here too because this class derives
    // from it.
    static const PropertyTable table{AnimationData::properties(),
                                     {property("canvasData", &WhiteboardData::canvasData)}};
    return table;
}

} // namespace lm::animator
