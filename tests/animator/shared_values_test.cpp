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

} // namespace
} // namespace lm::animator::test
