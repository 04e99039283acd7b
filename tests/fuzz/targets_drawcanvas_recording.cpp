/*
 * Decodes a canvas recording, lets its analysis run out on a virtual clock, seeks through it and
 * encodes it again. Command types are registered before the recording is deserialized, and seeking
 * waits until the analysis has ended and the recording was not refused. Disposing of the recording
 * and emptying RemoteManager come last, for refused recordings too, so that the next input starts
 * afresh.
 */
#include "drawcanvas/commands/commands.h"
#include "drawcanvas/io/recording.h"
#include "drawcanvas/remote/remote_manager.h"
#include "fuzz/targets.h"
#include "platform/codec/amf3.h"
#include "platform/core/time_sources.h"

namespace lm::test {
namespace {

using namespace drawcanvas;

/// A stored canvas recording, read and analysed in its steps as the record manager reads one, then sought through and
/// written again.
void readRecording(const QByteArray& input) {
    registerCommandTypes();
    Value form;
    try {
        // Covers the decoding alone; an Error from deserializing, seeking or serializing leaves
        // the reader uncaught.
        form = codec::decodeAmf3(input);
    } catch (const Error&) {
        return;
    }
    VirtualTime time;
    const auto recording = make<Recording>();
    recording->deserialize(form);
    // Advances the clock instead of waiting, by at most 10000 steps of 50 ms, which is 500 seconds
    // of virtual time. An analysis still running after that ends the process through qFatal.
    for (int step = 0; step < 10000 && recording->isAnalysing(); ++step)
        time.advance(50ms);
    if (recording->isAnalysing())
        qFatal("A recording's analysis never ends");
    if (!recording->wasRefused()) {
        // Start, middle and one second past the end: a total of 1500 ms gives 0, 750 and 2500.
        for (const Millis position : {Millis(0), recording->totalTime() / 2, recording->totalTime() + Millis(1000)})
            recording->setPosition(position);
        codec::encodeAmf3(recording->serialize());
    }
    recording->dispose();
    RemoteManager::removeAll();
}

QByteArrayList recordingSeeds() {
    // The positions are x and y in turn, so x = 10 gives the points (10, 2), (50, 30) and (90, 2).
    // The one command has one time stamp beside it.
    const auto stroke = [](const char* id, double x) {
        return Value::map(
            {{"type", "DrawVectorMacro"},
             {"id", id},
             {"commands",
              Value::list({Value::map({{"type", "CMDDrawVector"}, {"to", Value::map({{"x", x}, {"y", 2}})}})})},
             {"timeStamps", Value::list({Value::map({{"offset", 1}, {"startTime", 1}})})},
             {"positions", Value::list({x, 2, x + 40, 30, x + 80, 2})},
             {"brushSettings", Value::map({{"size", 12}, {"color", 255}, {"alpha", 0.5}, {"blendMode", "normal"}})},
             {"totalTime", 5}});
    };
    const auto stamp = [](double at) { return Value::map({{"offset", at}, {"startTime", at}}); };
    // Three commands stand beside three stamps, at 0, 500 and 900 within a total of 1500. The
    // version is taken from Recording, so the seed follows when that constant changes.
    const Value form = Value::map(
        {{"type", "Recording"},
         {"id", "Recording_1"},
         {"version", Recording::Version},
         {"commands", Value::list({stroke("m1", 10),
                                   Value::map({{"type", "CMDClearCanvas"}, {"id", "c"}, {"canvasId", "DrawCanvas_1"}}),
                                   stroke("m2", 200)})},
         {"timeStamps", Value::list({stamp(0), stamp(500), stamp(900)})},
         {"brushSettings", Value::map({{"size", 12}, {"color", 255}, {"alpha", 1}, {"blendMode", "erase"}})},
         {"mouseMemento", Value::map({{"x", 4}, {"y", 5}})},
         {"totalTime", 1500},
         {"bounds", Value::map({{"x", 0}, {"y", 0}, {"width", 1280}, {"height", 720}})}});
    return {codec::encodeAmf3(form)};
}

const FuzzTargets RecordingTargets{"drawcanvas_recording", {{"canvas_recording", readRecording, recordingSeeds}}};

} // namespace
} // namespace lm::test
