#include "platform/runtime/window/application.h"

#include <QImage>
#include <QProcess>
#include <csignal>
#include <gmock/gmock.h>
#include <sys/prctl.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMETRAS_OWN_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define LUMETRAS_OWN_ALLOCATOR 1
#endif

namespace lm::runtime {
namespace {

// SIGTERM ends the program in its own way when the loop answers, and by the alarm a few seconds later when one call
// holds the loop. The bounds are only there so that a program that never ends fails the test.
TEST(Application, EndsOnSigtermAlsoWhenACallHoldsTheLoop) {
    struct Case {
        const char* mode;
        QProcess::ExitStatus status;
        int code;
        QByteArray said;
    };
    for (const auto& [mode, status, code, said] : {Case{"hold", QProcess::CrashExit, SIGALRM, ""},
                                                   Case{"idle", QProcess::NormalExit, 0, "ended 0, alarm left 0"}}) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(environment);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        program.start(STALLED_START_PROGRAM, {mode});
        while (!program.canReadLine())
            ASSERT_TRUE(program.waitForReadyRead(60'000)) << mode << ": the program did not start";
        EXPECT_EQ(program.readLine().trimmed(), "started") << mode;

        program.terminate();
        const bool ended = program.waitForFinished(60'000);
        if (!ended) {
            program.kill();
            program.waitForFinished();
        }
        ASSERT_TRUE(ended) << mode << ": the program did not end";
        EXPECT_EQ(program.exitStatus(), status) << mode;
        EXPECT_EQ(program.exitCode(), code) << mode;
        EXPECT_EQ(program.readAllStandardOutput().trimmed(), said) << mode;
    }
}

// The drawing overlay takes a picture of 2048 x 1024 each time it opens and lets it go as it closes. Made and let go
// time after time, such a picture must never settle in the heap, where its pages would stay with the process for good.
TEST(Application, GivesEachFreedCanvasBackToTheSystem) {
#if !defined(__GLIBC__) || defined(LUMETRAS_OWN_ALLOCATOR)
    GTEST_SKIP() << "only the C library's own allocator keeps freed blocks this way; the sanitizers' holds each freed "
                    "block for a while on purpose";
#else
    Application::returnLargeBlocks();
    const auto heap = [] { return mallinfo2().arena; };
    const auto before = heap();
    for (int opening = 0; opening < 4; ++opening) {
        QImage canvas(2048, 1024, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::white);
        EXPECT_LT(heap() - before, std::size_t{Application::LargeBlock}) << "while overlay " << opening << " is open";
    }
    EXPECT_LT(heap() - before, std::size_t{Application::LargeBlock});
#endif
}

} // namespace
} // namespace lm::runtime
