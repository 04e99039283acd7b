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

} // namespace
} // namespace lm::runtime
