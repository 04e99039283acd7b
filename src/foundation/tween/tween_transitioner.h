/*
 * Declares the stepper behind a single transition, which keeps a frame counter and, for each
 * animated property, the two ends of its movement and the value written last.
 */
#pragma once

#include "foundation/tween/tween.h"

namespace lm {

struct NamedProperty;

/// One running transition. Only `Tween` makes these, and it disposes them before it goes.
class TweenTransitioner final : public Object {
public:
    TweenTransitioner(Tween& tween, int id, Ref<TransformObject> transformObject, int totalFrames);

    int id() const { return _id; }
    void start(const TweenValues& endValues, std::optional<Millis> delay);
    void retarget(const TweenValues& endValues);
    void cancel();

private:
    struct Track {
        // Comes from the target's property table and is not owned here.
        const NamedProperty* property;
        double start;
        double end;
        double latest;
    };

    void onDispose() override;
    void begin(const TweenValues& endValues);
    void recordTracks(const TweenValues& endValues);
    void step();
    void finish();
    void report(const EventName& type);

    Tween& _tween;
    int _id;
    Ref<TransformObject> _transformObject;
    int _totalFrames;
    // Counts from 0 again after a retarget, when `_totalFrames` shrinks by the frames already
    // used.
    int _frame = 0;
    std::vector<Track> _tracks;
    // Tells a cancel before the first step, which reports null, from a later one.
    bool _hasStepped = false;
    bool _isFinished = false;
};

} // namespace lm
