#include "platform/runtime/window/application.h"

#include <QProcess>
#include <csignal>
#include <gmock/gmock.h>
#include <sys/prctl.h>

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
// The probe runs without the sanitizers, whose allocator holds freed blocks on purpose; without the bound it shows the
// canvas settling, so that it is seen to measure what it should.
TEST(Application, GivesEachFreedCanvasBackToTheSystem) {
    for (const bool bound : {true, false}) {
        QProcess probe;
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        probe.start(LARGE_BLOCKS_PROBE, {bound ? "bound" : "free"});
        ASSERT_TRUE(probe.waitForFinished(60'000)) << bound;
        ASSERT_EQ(probe.exitCode(), 0) << bound;
        const QList<QByteArray> said = probe.readAllStandardOutput().trimmed().split(' ');
        ASSERT_EQ(said.size(), 2) << bound;
        const qulonglong most = said[0].toULongLong(), atEnd = said[1].toULongLong();
        if (bound) {
            EXPECT_LT(most, qulonglong{Application::LargeBlock}) << "while an overlay is open";
            EXPECT_LT(atEnd, qulonglong{Application::LargeBlock});
        } else {
            EXPECT_GE(atEnd, qulonglong{4} << 20) << "without the bound, a closed canvas stays in the heap";
        }
    }
}

} // namespace
} // namespace lm::runtime
