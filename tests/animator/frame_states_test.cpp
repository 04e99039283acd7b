/*
 * Tests how an object's state per frame is captured, packed into bytes and put back. `FrameStates`
 * covers single states: `capture` reads the mesh, an encoder turns the state into bytes and back,
 * and `setProperties` writes it to the mesh again. `Timelines` builds on it with a handler that is
 * assigned the same mesh before anything is saved, and checks whole sequences, including shared
 * frames and damaged data. Exact byte counts and offsets are asserted, so a change to the stored
 * layout shows up here.
 */
#include "animator/codec/animable_object.h"
#include "animator/codec/animable_state_encoder.h"
#include "animator/codec/animation_handlers.h"
#include "platform/engine/animation_data.h"
#include "platform/engine/mesh.h"
#include "support/harness.h"

namespace lm::animator {
namespace {

using Encoder = AnimableStateEncoder;

struct FrameStates : test::Harness {
    Ref<engine::Mesh> mesh = make<engine::Mesh>();

    // Reads the mesh as it stands now; later changes to the mesh need a new capture.
    Ref<AnimableState> capture() {
        auto state = make<AnimableState>();
        state->getProperties(*mesh);
        return state;
    }

    static QByteArray hex(const char* text) { return QByteArray::fromHex(text); }
};

// Rotations map −π to π onto 0 to 65534, which puts 0 exactly on the middle step, 32767. Scales
// keep their sign in the code and have 0 for themselves.
TEST_F(FrameStates, QuantisersMeetTheirEnds) {
    EXPECT_EQ(Encoder::compressRotation(-std::numbers::pi), 0);
    EXPECT_EQ(Encoder::compressRotation(0), 32767);
    EXPECT_EQ(Encoder::compressRotation(std::numbers::pi), 65534);
    EXPECT_EQ(Encoder::compressScale(1), 16384);
    // A scale of 1 falls between two steps: code 16384 reads back as 1.000703 and magnitude 16383
    // as 0.999298, so neighbours are about 0.14 percent apart.
    EXPECT_NEAR(Encoder::uncompressScale(16384), 1.000703, 1e-6);
    EXPECT_EQ(Encoder::compressScale(-1), -16383);
    EXPECT_NEAR(Encoder::uncompressScale(-16383), -0.999298, 1e-6);
    EXPECT_EQ(Encoder::compressScale(0), 0);
    EXPECT_EQ(Encoder::uncompressScale(0), 0);
    // A translation is stored as its share of the range in 65535 steps: 5 of 0 to 10 is 32767.5,
    // rounded to 32768, which reads back as 5.000076.
    EXPECT_EQ(Encoder::compressTranslation(0, 10, 5), 32768);
    EXPECT_NEAR(Encoder::uncompressTranslation(0, 10, 32768), 5.000076, 1e-6);
    // A range without width must not be divided by; it stores 0 and reads back its one value.
    EXPECT_EQ(Encoder::compressTranslation(3, 3, 3), 0);
    EXPECT_EQ(Encoder::uncompressTranslation(3, 3, 0), 3);

    // Beyond the range the format holds, values stay at its edge instead of wrapping round to the other one.
    EXPECT_EQ(Encoder::compressScale(1e-30), 1) << "held at the smallest step";
    EXPECT_EQ(Encoder::compressScale(-1e-30), -1);
    EXPECT_GT(Encoder::uncompressScale(Encoder::compressScale(1e-30)), 0);
    EXPECT_EQ(Encoder::compressScale(1e30), 32767);
    EXPECT_EQ(Encoder::compressScale(-1e30), -32767);
    EXPECT_EQ(Encoder::compressTranslation(0, 10, 11), 65535);
    EXPECT_EQ(Encoder::compressTranslation(0, 10, -1), 0);
}

// The extras take the last four bytes in both forms, so what comes before them takes 20 bytes
// compact and 66 precise.
TEST_F(FrameStates, AStillStateTakes24BytesOr70Precise) {
    const auto state = capture();
    Encoder encoder;
    EXPECT_EQ(encoder.encode(*state).size(), 24);
    state->setFlag(AnimableState::FLAG_PRECISE_MATRIX, true);
    EXPECT_EQ(encoder.encode(*state).size(), 70);

    state->setFlag(AnimableState::FLAG_PRECISE_MATRIX, false);
    // The switch is static and shared by the encoders, so it is set back before any expectation
    // runs. The flag goes into the written bytes, which lets the decoder pick the matching form.
    Encoder::forcePreciseMatrix() = true;
    const QByteArray forced = encoder.encode(*state);
    Encoder::forcePreciseMatrix() = false;
    EXPECT_EQ(forced.size(), 70);
    EXPECT_FALSE(state->getFlag(AnimableState::FLAG_PRECISE_MATRIX)) << "the state itself is untouched";
    EXPECT_TRUE(encoder.decode(forced)->getFlag(AnimableState::FLAG_PRECISE_MATRIX));
    EXPECT_EQ(forced.mid(66, 4), hex("0a0b0101")) << "the empty extras";
}

TEST_F(FrameStates, APlacementComesBackWithinItsSteps) {
    mesh->moveTo(5, -2, 7);
    mesh->setRotation({30, -45, 170});
    mesh->setScale({2, 0.5, -3});
    mesh->setVisible(false);
    const auto state = capture();
    Encoder encoder;
    // The boundary lists the three minimums, then the three maximums: x 0 to 10, y −4 to 0, z 7 to
    // 7. It must enclose the position, since values beyond it are held at the edge.
    encoder.boundary = {0, -4, 7, 10, 0, 7};
    const auto back = encoder.decode(encoder.encode(*state));
    EXPECT_FALSE(back->getFlag(AnimableState::FLAG_VISIBLE));
    const auto want = engine::decompose(state->transform);
    const auto got = engine::decompose(back->transform);
    for (int axis = 0; axis < 3; ++axis) {
        // One step on the widest axis is 10 / 65535, about 0.00015, well inside the tolerance. A
        // rotation step is 360 / 65534, about 0.0055 degrees.
        EXPECT_NEAR(got.position[axis], want.position[axis], 1e-3);
        EXPECT_NEAR(got.rotation[axis], want.rotation[axis], 0.01);
        // Scales are compared as a ratio because their steps grow with the value; 0.0015 is just
        // over one step.
        EXPECT_NEAR(got.scale[axis] / want.scale[axis], 1, 0.0015);
    }
    EXPECT_EQ(got.position.z, 7) << "a still axis reads back exactly";
}

TEST_F(FrameStates, AnAnimatorsClipAndTimeTravelWithItsState) {
    const auto clips = make<engine::VertexAnimationSet>();
    for (const auto& [name, frames] : {std::pair{"walk", 4}, std::pair{"wave", 2}}) {
        auto clip = make<engine::VertexClipNode>();
        clip->setName(name);
        clip->durations.assign(frames, 250);
        clips->animations.push_back(clip);
    }
    const auto animator = make<engine::VertexAnimator>(clips);
    mesh->setAnimator(animator);
    animator->play("walk");
    // Each pose lasts 250 ms, so this update brings "walk" to its second pose, frame 1.
    animator->update(250);
    const auto state = capture();
    EXPECT_TRUE(state->getFlag(AnimableState::FLAG_ISANIMATED));
    EXPECT_TRUE(state->getFlag(AnimableState::FLAG_ISAUTOUPDATED));
    Encoder encoder;
    const QByteArray bytes = encoder.encode(*state);
    // The clip follows the 24 bytes of a still state: two bytes, the four letters of "walk" and
    // four more bytes.
    EXPECT_EQ(bytes.size(), 24 + 2 + 4 + 4);
    const auto back = encoder.decode(bytes);
    EXPECT_EQ(back->aniNode, "walk");
    EXPECT_EQ(back->aniTime, 250);

    // Moves the clip on, so that the restored time of 250 can come only from the state.
    animator->update(900);
    back->setProperties(*mesh);
    EXPECT_EQ(animator->time(), 250);
    EXPECT_EQ(animator->currentFrame(), 1);
    EXPECT_TRUE(animator->autoUpdate) << "the same clip only seeks";
    // With another clip active, restoring has to switch back to "walk", and the animator then no
    // longer runs by itself.
    animator->play("wave");
    back->setProperties(*mesh);
    EXPECT_EQ(animator->activeAnimationName(), "walk");
    EXPECT_FALSE(animator->autoUpdate);

    const auto unnamed = make<AnimableState>();
    unnamed->setFlag(AnimableState::FLAG_ISANIMATED, true);
    // Without a clip name the part after the first 24 bytes shrinks to six zero bytes.
    EXPECT_EQ(encoder.encode(*unnamed).mid(24), hex("000000000000"));
}

TEST_F(FrameStates, ModuleCodeRecordsWhatItChooses) {
    // The "controllers" extra names the strategy for this mesh. Capturing runs the getter, which
    // puts 0.75 into the recorded extras; `setProperties` runs the setter, which makes it the
    // mesh's name, so the name proves that both ran.
    mesh->extra.set("controllers", "glow");
    PropertiesControllerStrategy::registerStrategy(
        "glow", "intensity", [](const Value& extras, const Ref<engine::Node>&) { extras.set("intensity", 0.75); },
        [](const Ref<engine::Node>& node, const Value& extras) { node->setName(extras["intensity"].toString()); });
    const auto state = capture();
    Encoder encoder;
    encoder.decode(encoder.encode(*state))->setProperties(*mesh);
    EXPECT_EQ(mesh->name(), "0.75");
    EXPECT_EQ(PropertiesControllerStrategy::getPropertyName("glow"), "intensity");
    // An unregistered name yields an empty getter rather than an error.
    EXPECT_FALSE(PropertiesControllerStrategy::getGetter("none"));
}

TEST_F(FrameStates, ARecordThatEndsEarlyOrNamesAStrangeClassIsRefused) {
    Encoder encoder;
    const QByteArray whole = encoder.encode(*capture());
    EXPECT_THROW(encoder.decode(whole.left(10)), codec::FormatError);
    // The first 20 bytes of a compact state end where its extras begin, so an object of an unknown
    // class can be put in their place.
    QByteArray stranger = whole.left(20);
    stranger.append(hex("0a0307") + "Evil" + hex("01"));
    EXPECT_THROW(encoder.decode(stranger), codec::FormatError);
}

struct Timelines : FrameStates {
    Ref<FrameByFrameAnimationHandler> handler = make<FrameByFrameAnimationHandler>();

    // The handler needs its target before `record` can save anything from the mesh.
    Timelines() { handler->assignTarget(mesh, {}); }

    // Saves one frame per x value, counting from frame 0.
    void record(std::initializer_list<double> xs) {
        int frame = 0;
        for (const double x : xs) {
            mesh->setX(x);
            handler->saveState(frame++);
        }
    }
};

TEST_F(Timelines, RepeatedFramesAreStoredOnceAndShareTheirState) {
    record({1, 1, 2, 2});
    const QByteArray bytes = handler->getSerializedData();
    // The range takes 48 bytes, then come a state of 30, a repeat of 4, a state of 30 and a repeat
    // of 4, which makes 116.
    EXPECT_EQ(bytes.size(), 116);
    // A state block opens with its frame number plus one, so frame 0 is written as 1 and frame 2
    // as 3. A repeat opens with zero instead and then gives the frame it repeats, here 0 and
    // further down 2.
    EXPECT_EQ(bytes.mid(48, 2), hex("0001"));
    EXPECT_EQ(bytes.mid(48 + 30, 4), hex("00000000"));
    EXPECT_EQ(bytes.mid(48 + 34, 2), hex("0003"));
    EXPECT_EQ(bytes.mid(48 + 64, 4), hex("00000002"));

    const auto back = make<FrameByFrameAnimationHandler>();
    back->setSerializedData(bytes);
    ASSERT_EQ(back->totalFrames(), 4u);
    // These compare references, not contents: the repeated frame holds the very same state object.
    EXPECT_EQ(back->timeline()[0], back->timeline()[1]);
    EXPECT_NE(back->timeline()[1], back->timeline()[2]);
    back->assignTarget(mesh, {});
    back->restoreState(2);
    EXPECT_NEAR(mesh->x(), 2, 1e-4);
    back->restoreState(99);
    EXPECT_NEAR(mesh->x(), 2, 1e-4) << "beyond the end, the last frame";
}

TEST_F(Timelines, MotionThatDiffersOnlySlightlyIsStillMotion) {
    // The range of 1000.04 gives steps of about 0.0153, so a move of 0.02 still lands on another
    // code and must not be stored as a repeat.
    record({0, 1000, 1000.02, 1000.04});
    const auto back = make<FrameByFrameAnimationHandler>();
    back->setSerializedData(handler->getSerializedData());
    EXPECT_NE(back->timeline()[2], back->timeline()[3]);
}

TEST_F(Timelines, AnEmptyTimelineIsItsRangeAlone) {
    const QByteArray bytes = handler->getSerializedData();
    // Six doubles make the 48 bytes. With no state to widen it, the range keeps its starting
    // minimum of infinity.
    ASSERT_EQ(bytes.size(), 48);
    codec::ByteReader reader(bytes);
    EXPECT_EQ(reader.read<double>(), Infinity);
    handler->setSerializedData(bytes);
    EXPECT_EQ(handler->totalFrames(), 0u);
    // Restoring from an empty timeline has to pass without an error.
    handler->restoreState(0);
}

TEST_F(Timelines, DamagedBlocksAreRefused) {
    record({1, 2});
    const QByteArray bytes = handler->getSerializedData();
    const auto reader = make<FrameByFrameAnimationHandler>();
    EXPECT_THROW(reader->setSerializedData(bytes.left(bytes.size() - 3)), codec::FormatError);
    EXPECT_THROW(reader->setSerializedData(bytes.left(48) + hex("00000005")), codec::FormatError)
        << "a repeat of nothing";
    QByteArray skipping = bytes;
    // The block's number becomes 9, which stands for frame 8, while no earlier frame has been
    // read.
    skipping[48] = 0, skipping[49] = 9;
    EXPECT_THROW(reader->setSerializedData(skipping), codec::FormatError) << "frame 8 before frame 0";
    EXPECT_THROW(AnimationHandlers::createHandler("Spline"), codec::FormatError);
    // An empty name falls back to the frame-by-frame handler, whereas an unknown name is refused.
    EXPECT_EQ(AnimationHandlers::createHandler("")->id(), "FbF");
}

TEST_F(Timelines, KeyframesKeepTheirTranslationsExactly) {
    const auto keyframes = make<KeyframeAnimationHandler>();
    keyframes->assignTarget(mesh, {});
    // These values have exact binary fractions, so they can be compared for equality after the
    // round trip.
    mesh->moveTo(12.5, -3, 0.25);
    keyframes->saveState(0);
    mesh->setX(40);
    keyframes->saveState(2);
    const auto back = make<KeyframeAnimationHandler>();
    back->setSerializedData(keyframes->getSerializedData());
    // Frames 0 and 2 were saved; the total counts up to the last keyframe and includes the gap at
    // frame 1.
    ASSERT_EQ(back->totalFrames(), 3u);
    EXPECT_EQ(engine::positionOf(back->keyframes()[0]->transform), engine::Vector3(12.5, -3, 0.25));
    EXPECT_EQ(back->keyframes()[1], back->keyframes()[0]) << "a frame without a keyframe repeats the one before";
    EXPECT_EQ(engine::positionOf(back->keyframes()[2]->transform).x, 40);
    EXPECT_THROW(back->tweenToFrame(0, 1, ""), Error);
}

TEST_F(Timelines, AnAnimableKeepsItsBytesUntilItHasAHandler) {
    const auto animable = makeAnimable("box", mesh);
    EXPECT_TRUE(as<AnimableMesh>(animable));
    EXPECT_EQ(mesh->extra.get("uid").toString(), "box");
    // Before it has a handler, the animable ignores saving and reports no frames.
    animable->saveState(0);
    EXPECT_EQ(animable->totalFrames(), 0u);

    record({1, 2, 3});
    animable->serializedData = handler->getSerializedData();
    // The handler takes its timeline from the stored bytes, which are then dropped, so the
    // timeline is held in one form at a time.
    animable->initHandler();
    EXPECT_EQ(animable->totalFrames(), 3u);
    EXPECT_TRUE(animable->serializedData.isNull());

    LabelData label;
    auto record = make<LabelData>();
    record->id = "l1";
    record->text = "Shell";
    animable->setLabelsData({record});
    const auto labels = animable->getLabelsData();
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels[0]->text, "Shell");
    // A text in place of the list must raise an error, and its message starts with the uid, so a
    // reader can tell which object is at fault.
    mesh->extra.set("labels", "{}");
    try {
        animable->getLabelsData();
        FAIL();
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), "box: Malformed label data (expected: Array of AnimableExtraLabelData)");
    }
}

TEST_F(Timelines, ExtrasAreTrueOnlyWithATrueValue) {
    EXPECT_FALSE(Object3DHelper::setExtra(nullptr, "a", 1));
    Object3DHelper::setAnimable(mesh.get(), "Ring");
    EXPECT_TRUE(Object3DHelper::hasExtra(mesh.get(), "animable"));
    EXPECT_EQ(Object3DHelper::getExtra(mesh.get(), "name").toString(), "Ring");
    // Zero and the empty text are stored but count as absent for `hasExtra`; an empty map counts
    // as present.
    Object3DHelper::setExtras(mesh.get(), {{"a", 0}, {"b", ""}, {"c", Value::map()}});
    EXPECT_FALSE(Object3DHelper::hasExtra(mesh.get(), "a"));
    EXPECT_FALSE(Object3DHelper::hasExtra(mesh.get(), "b"));
    EXPECT_TRUE(Object3DHelper::hasExtra(mesh.get(), "c"));
    EXPECT_TRUE(Object3DHelper::getExtra(mesh.get(), "missing").isUndefined());
}

} // namespace
} // namespace lm::animator
