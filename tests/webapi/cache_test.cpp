/*
 * Checks which cached values outlive a restart, when they expire, and how a damaged entry reads.
 * Both tests move the harness clock instead of waiting.
 */
#include "platform/codec/digests.h"
#include "platform/runtime/files.h"
#include "support/harness.h"
#include "webapi/cache/cache_handler.h"

namespace lm::test {
namespace {

using Cache = Harness;

TEST_F(Cache, OnlyLongLivedValuesSurviveARestartAndTheyExpire) {
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(QColor(10, 20, 30, 40));
    // The two lifetimes lie on either side of the limit: 29 is lost with the memory, 30 also
    // reaches a file.
    CacheHandler::store("short", "value", 29);
    CacheHandler::storeBitmap("long", picture, 30);
    EXPECT_EQ(CacheHandler::restore("short"), "value");

    restart();
    EXPECT_FALSE(CacheHandler::hasFileForKey("short"));
    EXPECT_EQ(CacheHandler::restoreBitmap("long"), picture);
    time.setDate(Clock::date().addSecs(31 * 60));
    EXPECT_TRUE(CacheHandler::restoreBitmap("long").isNull());
}

TEST_F(Cache, TheSweepEmptiesTheMemoryAndADamagedFileIsAMiss) {
    const auto timers = Clock::pendingTimerCount();
    CacheHandler::store("now", 1);
    EXPECT_TRUE(CacheHandler::hasFileForKey("now"));
    advance(61s);
    EXPECT_FALSE(CacheHandler::hasFileForKey("now"));
    EXPECT_EQ(Clock::pendingTimerCount(), timers);

    // An entry's file is named by the MD5 of its key, so this plants bytes that are no bitmap.
    runtime::writeFile(storagePath("cache/" + codec::md5Text("damaged")), "\x0A\x0B");
    EXPECT_TRUE(CacheHandler::restoreBitmap("damaged").isNull());
}

} // namespace
} // namespace lm::test
