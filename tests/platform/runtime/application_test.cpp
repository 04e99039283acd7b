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

// The drawing overlay takes a picture of 2048 x 1024 each time it opens and lets it go as it closes, and a burst of
// slides takes a capture of the window a slide. Made and let go time after time, such a picture must not stay with the
// process: once the freed memory is given back, or at once for a picture of its own mapping, as captures are. The probe
// runs without the sanitizers, whose allocator holds freed blocks on purpose; from the heap and without the call it
// shows the canvas staying, so that it is seen to measure what it should.
TEST(Application, GivesEachFreedCanvasBackToTheSystem) {
    constexpr qlonglong Megabyte = 1 << 20;
    for (const QString mode : {"trim", "mapped", "keep"}) {
        QProcess probe;
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        probe.start(FREED_MEMORY_PROBE, {mode});
        ASSERT_TRUE(probe.waitForFinished(60'000)) << mode.toStdString();
        ASSERT_EQ(probe.exitCode(), 0) << mode.toStdString();
        const QList<QByteArray> said = probe.readAllStandardOutput().trimmed().split(' ');
        ASSERT_EQ(said.size(), 2) << mode.toStdString();
        const qlonglong most = said[0].toLongLong(), atEnd = said[1].toLongLong();
        if (mode != "keep") {
            EXPECT_LT(most, Megabyte) << mode.toStdString() << ": after a canvas has gone";
            EXPECT_LT(atEnd, Megabyte) << mode.toStdString();
        } else {
            EXPECT_GE(atEnd, 4 * Megabyte) << "kept, a closed canvas stays with the process";
        }
    }
}

} // namespace
} // namespace lm::runtime
