#include "animator/shared_values.h"
#include "support/harness.h"

namespace lm::animator::test {
namespace {

struct SharedValues : lm::test::Harness {};

TEST_F(SharedValues, ATimelineSharedByManyTracksCostsEachOfThemAndNoPaddingRaisesTheBound) {
    // Each file is a few kilobytes; read through, the worst of them would build billions of bytes of timelines.
    const struct {
        const char* kind;
        int tracks, frames, padding;
    } files[] = {
        {"1,000 tracks of a timeline of 65,535 frames", 1000, 65535, 0},
        {"1,000 tracks of the recorder's longest take", 1000, LessonBounds::MaxTimelineFrames, 0},
        {"5,000 tracks and 7 MB of padding", 5000, LessonBounds::MaxTimelineFrames, 7 * 1024 * 1024},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.kind);
        const QByteArray part = sharedTimelines(file.tracks, file.frames, file.padding);
        EXPECT_LT(part.size(), 64 * 1024);
        AnimationEncoderV001 encoder;
        ASSERT_TRUE(encoder.decode(part)) << "a shared value is read once";
        ASSERT_EQ(encoder.data()->animableList().size(), std::size_t(file.tracks));
        EXPECT_THROW(encoder.parseObjects(sceneOf(file.tracks)), codec::SizeError);
    }
    // As many as a full take holds are played, shared or not.
    AnimationEncoderV001 encoder;
    ASSERT_TRUE(encoder.decode(sharedTimelines(500, LessonBounds::MaxTimelineFrames)));
    encoder.parseObjects(sceneOf(500));
    EXPECT_EQ(encoder.totalFrames(), std::size_t(LessonBounds::MaxTimelineFrames));
}

TEST_F(SharedValues, APictureSharedByManySlidesIsRefusedWhenNoCaptureIsThatLargeAndPackedOnceWhenItIs) {
    const LPLProjectSerializer lessons;
    // A picture of 1024 × 1024 is four megabytes of pixels that each slide would pack again.
    EXPECT_THROW(lessons.deserialize(*sharedPictures(1000, 1024, 1024)), codec::SizeError);
    EXPECT_THROW(
        lessons.deserialize(*sharedPictures(10000, LessonBounds::MaxPictureWidth, LessonBounds::MaxPictureHeight)),
        codec::SizeError)
        << "more slides than a lesson holds";

    const auto read =
        lessons.deserialize(*sharedPictures(2000, LessonBounds::MaxPictureWidth, LessonBounds::MaxPictureHeight));
    ASSERT_TRUE(read && read->slides);
    ASSERT_EQ(read->slides->size(), 2000u);
    const QImage first = read->slides->front()->bitmapData();
    EXPECT_EQ(first.size(), QSize(LessonBounds::MaxPictureWidth, LessonBounds::MaxPictureHeight));
    EXPECT_EQ(first.pixel(10, 10), 0x40404040u);
    for (const auto& slide : *read->slides)
        ASSERT_EQ(slide->name(), "Shared");
    EXPECT_TRUE(read->slides->back()->bitmapData() == first);
}

TEST_F(SharedValues, ATimelineSharedByManyTracksIsReadOnceWhateverItsFramesCarry) {
    // Each frame carries 4 KB of extras: read again for every track, 200 tracks would build some 3 GB of texts.
    for (const QByteArray handler : {"FbF", "KF"}) {
        SCOPED_TRACE(handler.constData());
        AnimationEncoderV001 encoder;
        ASSERT_TRUE(encoder.decode(sharedTimelines(200, LessonBounds::MaxTimelineFrames, 0, 4096, handler)));
        encoder.parseObjects(sceneOf(200));
        const auto statesOf = [&](const QString& uid) {
            const auto& track = encoder.data()->animable(uid)->handler();
            if (const auto frames = as<FrameByFrameAnimationHandler>(track))
                return frames->timeline();
            return as<KeyframeAnimationHandler>(track)->keyframes();
        };
        const auto first = statesOf("t0");
        ASSERT_EQ(first.size(), std::size_t(LessonBounds::MaxTimelineFrames));
        EXPECT_EQ(first.back()->extras["text"].toString().size(), 4096);
        for (const QString uid : {"t1", "t100", "t199"}) {
            const auto states = statesOf(uid);
            ASSERT_EQ(states.size(), first.size());
            EXPECT_EQ(states[0].get(), first[0].get()) << "one state, shared";
            EXPECT_EQ(states.back().get(), first.back().get());
        }
    }
    // At 60 KB a frame the one timeline alone carries more than the frames of a file may: 58 KB that 200 tracks once
    // took past 6 GB are refused, read once, for either handler.
    for (const QByteArray handler : {"FbF", "KF"}) {
        SCOPED_TRACE(handler.constData());
        const QByteArray part = sharedTimelines(200, LessonBounds::MaxTimelineFrames, 0, 60 * 1024, handler);
        EXPECT_LT(part.size(), 64 * 1024);
        AnimationEncoderV001 encoder;
        EXPECT_THROW(encoder.decode(part) && (encoder.parseObjects(sceneOf(200)), true), codec::SizeError);
    }
}

TEST_F(SharedValues, WhatTheFramesOfAFileCarryCountsAgainstOneBudgetThatNoPaddingRaises) {
    // Each frame's extras build no more than a record of their size might alone, yet the files, a few kilobytes each,
    // would build far more than a file may: several timelines of numbers, or one whose records are mostly padding.
    const struct {
        const char* kind;
        int tracks;
        QByteArray record;
    } files[] = {
        {"2 timelines whose frames carry 120 numbers each", 2, frameRecord(numberExtras(120))},
        {"a timeline whose frames carry 30 objects after 1.5 KB of padding", 1,
         frameRecord(paddedObjectExtras(30, 1500))},
    };
    for (const QByteArray handler : {"FbF", "KF"})
        for (const auto& file : files) {
            SCOPED_TRACE((handler + ": " + file.kind).constData());
            const QByteArray part = timelinesOf(file.tracks, LessonBounds::MaxTimelineFrames, file.record, handler);
            EXPECT_LT(part.size(), 64 * 1024);
            AnimationEncoderV001 encoder;
            ASSERT_TRUE(encoder.decode(part));
            EXPECT_THROW(encoder.parseObjects(sceneOf(file.tracks)), codec::SizeError);
        }
    // One of those timelines of numbers is within what a file may carry, and comes back whole.
    AnimationEncoderV001 encoder;
    ASSERT_TRUE(encoder.decode(timelinesOf(1, LessonBounds::MaxTimelineFrames, frameRecord(numberExtras(120)))));
    encoder.parseObjects(sceneOf(1));
    const auto& timeline = as<FrameByFrameAnimationHandler>(encoder.data()->animable("t0")->handler())->timeline();
    ASSERT_EQ(timeline.size(), std::size_t(LessonBounds::MaxTimelineFrames));
    EXPECT_EQ(timeline.back()->extras["n"].items().size(), 120u);
}

TEST_F(SharedValues, ABodySharedByManySlidesIsReadOnceAndEachSlideKeepsItsOwnNote) {
    AnimationEncoderV001::registerClasses();
    const LPLProjectSerializer lessons;
    // 256 KiB of text: read again for every slide, 2,500 slides would build 1,250 MiB of it.
    auto note = make<Annotation>();
    note->text = QString(64 * 1024, 'n');
    const QByteArray body = slideBody(Value::map({{"text", QString(256 * 1024, 't')}}), note);
    const std::pair<const char*, std::function<Ref<AnimationData>(const QByteArray&)>> readers[] = {
        {"a lesson state",
         [&](const QByteArray& record) {
             const auto project = lessons.deserialize(*lessonState(record));
             auto data = make<AnimationData>();
             data->slides = project->slides;
             return data;
         }},
        {"a recording",
         [](const QByteArray& record) {
             return readAnimationRecord(codec::compress(record, codec::Compression::Lzma)).asObject<AnimationData>();
         }},
    };
    auto longNote = make<Annotation>();
    longNote->text = QString(1 << 20, 'n');
    for (const auto& [kind, read] : readers) {
        SCOPED_TRACE(kind);
        const QByteArray alias = kind == readers[0].first ? "LPLProject" : "v001.AnimationData";
        const auto data = read(sharedBodies(alias, LessonBounds::MaxSlides, body));
        ASSERT_TRUE(data && data->slides);
        const auto& slides = *data->slides;
        ASSERT_EQ(slides.size(), std::size_t(LessonBounds::MaxSlides));
        const QString text = slides[1]->extraData()["text"].toString();
        EXPECT_EQ(text.size(), 256 * 1024);
        for (const auto& slide : {slides[2], slides.back()}) {
            EXPECT_EQ(slide->name(), "Shared");
            EXPECT_EQ(slide->extraData()["text"].toString().constData(), text.constData()) << "one text, shared";
            ASSERT_TRUE(slide->annotation);
            EXPECT_NE(slide->annotation, slides[1]->annotation) << "a note of its own";
            EXPECT_EQ(slide->annotation->text, note->text);
        }

        // Notes that each slide would copy again count at each use.
        const auto notes = make<ValueList>();
        notes->type = ValueList::Type::ObjectVector;
        notes->elementAlias = "Annotation";
        notes->items.assign(100, note);
        EXPECT_THROW(read(sharedBodies(alias, 1001, slideBody(nullptr, nullptr, Value(notes)))), codec::SizeError);
        EXPECT_EQ(read(sharedBodies(alias, 1000, slideBody(nullptr, nullptr, Value(notes))))->slides->size(), 1000u);
        // And so do their texts, which each copy would write again: a long note in a few slides opens, in every slide
        // it would take gigabytes.
        EXPECT_THROW(read(sharedBodies(alias, LessonBounds::MaxSlides, slideBody(nullptr, longNote))),
                     codec::SizeError);
        EXPECT_EQ(read(sharedBodies(alias, 20, slideBody(nullptr, longNote)))->slides->size(), 20u);
    }
    // What opens is saved again, each slide's body with a note of its own.
    const auto opened = lessons.deserialize(*lessonState(sharedBodies("LPLProject", 20, slideBody(nullptr, longNote))));
    EXPECT_NO_THROW(lessons.serialize(opened));
}

TEST_F(SharedValues, AByteArrayUsedManyTimesIsSavedOnceAndACopyOfItsSlideSharesIt) {
    const LPLProjectSerializer lessons;
    const QByteArray block(1024 * 1024, 'b');
    auto project = make<LPLProject>();
    auto slide = make<SlideData>();
    slide->setExtraData(Value::list(std::vector<Value>(20'000, block)));
    project->slides.emplace({slide, slide->clone()});

    const auto saved = lessons.serialize(project);
    // Each slide lays out its own body, so each writes the array once, and refers to it after that.
    EXPECT_LT(saved->data.size(), 3 * block.size());
    const auto read = lessons.deserialize(*saved);
    ASSERT_TRUE(read && read->slides);
    ASSERT_EQ(read->slides->size(), 2u);
    for (const auto& copy : *read->slides) {
        const auto uses = copy->extraData().items();
        ASSERT_EQ(uses.size(), 20'000u);
        EXPECT_EQ(uses.front().toBytes(), block);
        EXPECT_EQ(uses[1].toBytes().constData(), uses.back().toBytes().constData()) << "one array";
    }
    EXPECT_LT(lessons.serialize(read)->data.size(), 5 * block.size()) << "and so is what was read";
}

} // namespace
} // namespace lm::animator::test
