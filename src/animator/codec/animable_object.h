#pragma once

#include "animator/codec/animation_handlers.h"
#include "animator/records/label_data.h"

namespace lm::animator {

/// The recorded counterpart of one scene object: its uid in the animation record and the handler of its timeline.
/// The kind (mesh, segment set, camera, light, container) decides the alias it is stored under.
///
/// Read from a record, it holds its timeline bytes until `initHandler` gives them to a handler; give it a target first.
class AnimableObject : public Object {
public:
    explicit AnimableObject(QString uid = "", Ref<engine::Node> target = nullptr);

    const QString& assetUid() const { return _uid; }
    /// Also marks the target's extra map with it.
    void setAssetUid(const QString& uid);
    Ref<engine::Node> getTarget() const { return _target; }
    void setTarget(Ref<engine::Node> target) { _target = std::move(target); }

    const Ref<IAnimationHandler>& handler() const { return _handler; }
    /// Makes the handler once. `readBefore`, a handler of the same kind that read these very timeline bytes, lends
    /// its states, so that a timeline shared by many objects is read once. What the timeline's states build is paid
    /// for from `budget`, the budget of the file it was read from, or from one of its own without one.
    void initHandler(const IAnimationHandler* readBefore = nullptr, FrameExtrasBudget* budget = nullptr);
    /// Throws `FormatError` for an id that names no handler, or for timeline bytes that do not read, and
    /// `codec::SizeError` for extras beyond the budget.
    void setHandler(const QString& id = {}, FrameExtrasBudget* budget = nullptr);

    void saveState(int frame);
    void restoreState(int frame);
    void clearStates();
    void tweenToFrame(int frame, double seconds, const QString& easing);
    std::size_t totalFrames() const { return _handler ? _handler->totalFrames() : 0; }
    /// Takes the handler's timeline bytes into `serializedData`: those that `prepareBlock` made, when the timeline
    /// has not changed since, or new ones. Answers the `run` of the bytes it took ahead, or 0.
    std::uint64_t serialize();
    /// Encodes the timeline ahead of `serialize`, so that a save can spread this work over turns of the loop, and
    /// gives those bytes (none without a handler). Bytes that would not be written are left for `serialize` to
    /// refuse.
    QByteArray prepareBlock(std::uint64_t run);

    void setLabelsData(const std::vector<Ref<LabelData>>& labels);
    /// Throws when the target's "labels" extra is no JSON array.
    std::vector<Ref<LabelData>> getLabelsData() const;

    const PropertyTable& properties() const override;

    QString controller_id;
    QByteArray serializedData;

protected:
    Ref<IAnimationHandler> _handler;
    QStringList _properties;
    Ref<engine::Node> _target;

private:
    /// Timeline bytes made ahead, and what they were made from.
    struct Prepared {
        Ref<IAnimationHandler> handler;
        std::uint64_t edits = 0;
        bool precise = false;
        QByteArray block;
        std::uint64_t run = 0;
    };

    QString _uid;
    Prepared _prepared;
};

class AnimableMesh : public AnimableObject {
public:
    using AnimableObject::AnimableObject;
};

class AnimableSegmentSet : public AnimableObject {
public:
    using AnimableObject::AnimableObject;
};

class AnimableLight : public AnimableObject {
public:
    using AnimableObject::AnimableObject;
};

class AnimableContainer : public AnimableObject {
public:
    using AnimableObject::AnimableObject;
};

/// Stores the interest point of its camera's orbit controller beside the timeline; a stored point is not applied to
/// any camera when read, since a record is read before it has a target.
class AnimableCamera : public AnimableObject {
public:
    using AnimableObject::AnimableObject;
    const PropertyTable& properties() const override;

    /// The point that the orbit controller moving the target camera looks at; none when the target is no camera or
    /// no orbit controller moves it.
    std::optional<engine::Vector3> interestPoint() const;
    /// Moves that controller's interest; without one it does nothing.
    void setInterestPoint(const std::optional<engine::Vector3>& point);
};

/// The kind of animable for the object, tried as mesh, segment set, camera, light, then any container.
Ref<AnimableObject> makeAnimable(const QString& uid, const Ref<engine::Node>& target);

/// The engine's marks in a scene object's extra map.
struct Object3DHelper {
    static Value getExtra(const engine::Node* object, const QString& key);
    static bool setExtra(engine::Node* object, const QString& key, const Value& value);
    static bool setExtras(engine::Node* object, const std::vector<std::pair<QString, Value>>& values);
    /// A true value: a non-zero number, true, a non-empty text or any object.
    static bool hasExtra(const engine::Node* object, const QString& key);
    /// Marks it as recorded, with a display name when one is given.
    static void setAnimable(engine::Node* object, const QString& name = {});
};

} // namespace lm::animator
