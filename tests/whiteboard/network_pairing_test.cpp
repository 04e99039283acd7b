// Pairs separate processes of the peer program over the real transport, inside a network namespace that the test
// makes, so nothing leaves the machine. Where the test may not make a named one, it makes one of its own user's.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gmock/gmock.h>

#include <cstdio>
#include <unistd.h>

namespace lm::whiteboard {
namespace {

using namespace testing;

/// How long a process may take to start, answer or end before the test calls it lost, in milliseconds: far more than
/// any of them takes, since on a machine loaded several times over a process in a new namespace takes seconds to start.
constexpr int LostAfter = 120'000;

/// Runs a command to its end; its exit code and what it said.
std::pair<int, QString> run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(LostAfter))
        return {-1, "did not finish"};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll()).trimmed()};
}

/// A network namespace of its own, with loopback up and multicast on it; a command runs in it behind `enter`.
class Namespace {
public:
    Namespace() {
        const QString name = QString("lmwb-pair-%1").arg(getpid());
        if (run("ip", {"netns", "add", name}).first == 0) {
            _name = name;
            enter = {"ip", "netns", "exec", name};
        } else {
            // A user namespace needs no privilege; a process that sleeps in it holds it for the others to enter.
            _holder.start("unshare", {"--user", "--map-root-user", "--net", "sleep", "infinity"});
            if (!_holder.waitForStarted(LostAfter) || !waitUntilAsleep(_holder.processId())) {
                _problem = "neither a named network namespace nor a user's own one can be made here";
                return;
            }
            enter = {"nsenter", "--target", QString::number(_holder.processId()),
                     "--user",  "--net",    "--preserve-credentials"};
        }
        for (const QStringList& step :
             {QStringList{"link", "set", "lo", "up"}, QStringList{"link", "set", "lo", "multicast", "on"},
              QStringList{"route", "add", "224.0.0.0/4", "dev", "lo"}}) {
            const auto [code, output] = run(enter.front(), enter.mid(1) + QStringList{"ip"} + step);
            if (code != 0) {
                _problem = output;
                return;
            }
        }
    }
    ~Namespace() {
        if (!_name.isEmpty())
            run("ip", {"netns", "delete", _name});
        _holder.kill();
        _holder.waitForFinished(3000);
    }
    /// Why there is none, or empty.
    const QString& problem() const { return _problem; }

    QStringList enter;

private:
    /// Once the holder sleeps, in its own namespace with its user's mapping written: before that, it cannot be entered.
    static bool waitUntilAsleep(qint64 pid) {
        QFile command(QString("/proc/%1/comm").arg(pid));
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < LostAfter) {
            if (command.open(QIODevice::ReadOnly)) {
                const bool sleeps = command.readAll().trimmed() == "sleep";
                command.close();
                if (sleeps)
                    return true;
            }
            QThread::msleep(10);
        }
        return false;
    }

    QString _name;
    QProcess _holder;
    QString _problem;
};

/// One pair_peer process in the namespace, read line by line.
class PeerProcess {
public:
    PeerProcess(const Namespace& space, const QStringList& arguments) {
        _process.start(space.enter.front(), space.enter.mid(1) + QStringList{PAIR_PEER_PROGRAM} + arguments +
                                                QStringList{"--interface", "lo"});
    }
    ~PeerProcess() {
        _process.kill();
        _process.waitForFinished(3000);
    }

    /// The next line that starts with the word, waiting at most this long; empty when none came.
    QStringList expect(const QString& word, int milliseconds = LostAfter) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds) {
            while (_process.canReadLine()) {
                const QString line = QString::fromUtf8(_process.readLine()).trimmed();
                _lines << line;
                const QStringList words = line.split(' ');
                if (words.value(0) == word)
                    return words;
            }
            if (!_process.waitForReadyRead(int(std::max<qint64>(1, milliseconds - clock.elapsed()))) &&
                _process.state() != QProcess::Running)
                break;
        }
        return {};
    }

    /// Waits until the line has left, so that it is not held back while the test waits on another process.
    void send(const QString& line) {
        _process.write((line + "\n").toUtf8());
        _process.waitForBytesWritten(3000);
    }
    void kill() {
        _process.kill();
        _process.waitForFinished(3000);
    }
    QString said() const { return _lines.join(" | "); }

private:
    QProcess _process;
    QStringList _lines;
};

class NetworkPairing : public Test {
protected:
    void SetUp() override {
        // Two processes pair only inside a network of their own. The build machines can make one, so there a missing
        // one is a fault, never a quiet pass; elsewhere (a container, a system that forbids user namespaces) it is the
        // machine's, and the tests say so and skip.
        if (space.problem().isEmpty())
            return;
        if (qEnvironmentVariableIsSet("CI"))
            FAIL() << "No network namespace could be made on this build machine, so two processes cannot be paired: "
                   << space.problem().toStdString();
        GTEST_SKIP() << "No network namespace can be made on this machine, so the pairing of two processes is not "
                        "tested here (under CI this fails): "
                     << space.problem().toStdString();
    }

    Namespace space;
};

TEST_F(NetworkPairing, TwoProcessesPairAndTalk) {
    PeerProcess server(space, {"server"});
    const QStringList ready = server.expect("ready");
    ASSERT_THAT(ready, SizeIs(3)) << server.said().toStdString();
    const QStringList standby = server.expect("standby");
    ASSERT_THAT(standby, SizeIs(3)) << server.said().toStdString();
    EXPECT_THAT(standby[1].toStdString(), MatchesRegex("[0-9]{4}"));
    EXPECT_GE(standby[2].toInt(), 1000);
    EXPECT_LT(standby[2].toInt(), 1400);

    PeerProcess client(space, {"client", standby[1]});
    ASSERT_THAT(client.expect("paired"), SizeIs(2)) << client.said().toStdString();
    ASSERT_THAT(server.expect("paired"), SizeIs(2)) << server.said().toStdString();

    client.send("request NO_SUCH_METHOD");
    EXPECT_EQ(client.expect("answer").join(' '), "answer NO_SUCH_METHOD Method not found");
    client.send("request getPEERDATA");
    EXPECT_EQ(client.expect("answer").join(' '), "answer getPEERDATA");

    // A third process on the server's stream, with the right name but not the partner, is cut off.
    PeerProcess intruder(space, {"intruder", ready[1], ready[2]});
    ASSERT_THAT(intruder.expect("closed"), SizeIs(1)) << intruder.said().toStdString();
    server.send("status");
    EXPECT_EQ(server.expect("status").join(' '), "status 5 1");
    client.send("request PING");
    EXPECT_EQ(client.expect("answer").join(' '), "answer PING");

    // The end that is left goes back to merely connected.
    client.kill();
    EXPECT_EQ(server.expect("disconnected").join(' '), "disconnected 2") << server.said().toStdString();
    server.send("status");
    EXPECT_EQ(server.expect("status").join(' '), "status 2 0");
}

TEST_F(NetworkPairing, AWrongCodeFailsAfterThreeSeconds) {
    PeerProcess server(space, {"server"});
    const QStringList standby = server.expect("standby");
    ASSERT_THAT(standby, SizeIs(3)) << server.said().toStdString();
    const QString wrong = QString::number((standby[1].toInt() + 1) % 10000).rightJustified(4, '0');

    PeerProcess client(space, {"client", wrong});
    const QStringList failed = client.expect("pair_failed");
    ASSERT_THAT(failed, SizeIs(3)) << client.said().toStdString();
    EXPECT_EQ(failed[1], "1");
    EXPECT_GE(failed[2].toInt(), 3000);
    EXPECT_LT(failed[2].toInt(), 3400);
    client.send("status");
    EXPECT_EQ(client.expect("status").join(' '), "status 2 0");
}

// Kills the partner while it streams sound: each time, the server is merely connected again and holds nothing of that
// partner, and it pairs anew. LUMETRAS_PAIR_KILLS sets the number of kills (the longer runs are made by hand).
TEST_F(NetworkPairing, APartnerKilledMidMessageLeavesTheOtherConnectedAndHoldingNothing) {
    const int rounds = qEnvironmentVariableIsSet("LUMETRAS_PAIR_KILLS")
                           ? std::max(1, qEnvironmentVariableIntValue("LUMETRAS_PAIR_KILLS"))
                           : 3;
    PeerProcess server(space, {"server"});
    QRandomGenerator random(20261229);
    std::vector<qint64> objects;
    qint64 heard = 0;
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        if (round > 0)
            server.send("standby");
        const QStringList standby = server.expect("standby");
        ASSERT_THAT(standby, SizeIs(3)) << server.said().toStdString();
        {
            PeerProcess client(space, {"client", standby[1]});
            ASSERT_THAT(client.expect("paired"), SizeIs(2)) << client.said().toStdString();
            ASSERT_THAT(server.expect("paired"), SizeIs(2)) << server.said().toStdString();
            client.send("stream 65536");
            // Somewhere in the stream: nothing comes on the server's side meanwhile.
            server.expect("nothing", 50 + int(random.bounded(250)));
            client.kill();
        }
        EXPECT_EQ(server.expect("disconnected").join(' '), "disconnected 2") << server.said().toStdString();
        server.send("holding");
        const QStringList holding = server.expect("holding");
        ASSERT_THAT(holding, SizeIs(6)) << server.said().toStdString();
        EXPECT_EQ(holding.mid(2, 3).join(' '), "2 0 0") << "connected, not paired, no partner data";
        EXPECT_GT(holding[5].toLongLong(), heard) << "the partner was heard before it died";
        heard = holding[5].toLongLong();
        objects.push_back(holding[1].toLongLong());
    }
    // What a dead partner left would pile up from one round to the next.
    EXPECT_EQ(*std::ranges::max_element(objects), objects.front());
    std::printf(
        "%d kills mid-stream in %lld ms; %lld bytes of sound heard; live objects after each kill: %lld to %lld\n",
        rounds, static_cast<long long>(clock.elapsed()), static_cast<long long>(heard),
        static_cast<long long>(*std::ranges::min_element(objects)),
        static_cast<long long>(*std::ranges::max_element(objects)));
}

// Runs the pairing tests in a process of this program that cannot find the commands that make a namespace, as on a
// machine that may not make one.
TEST(NetworkPairingWithoutANamespace, SkipsAndSaysWhyOutsideCiAndFailsUnderIt) {
    const QTemporaryDir nothing;
    ASSERT_TRUE(nothing.isValid());
    for (const bool underCi : {false, true}) {
        SCOPED_TRACE(underCi ? "under CI" : "outside CI");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PATH", nothing.path());
        environment.remove("CI");
        if (underCi)
            environment.insert("CI", "true");
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QCoreApplication::applicationFilePath(),
                      {"--gtest_filter=NetworkPairing.AWrongCodeFailsAfterThreeSeconds"});
        ASSERT_TRUE(process.waitForFinished(LostAfter));
        const std::string said = process.readAll().toStdString();
        if (underCi) {
            EXPECT_NE(process.exitCode(), 0) << said;
            EXPECT_THAT(said, HasSubstr("No network namespace could be made on this build machine"));
            EXPECT_THAT(said, HasSubstr("[  FAILED  ]"));
        } else {
            EXPECT_EQ(process.exitCode(), 0) << said;
            EXPECT_THAT(said, HasSubstr("No network namespace can be made on this machine"));
            EXPECT_THAT(said, HasSubstr("[  SKIPPED ]"));
        }
        EXPECT_THAT(said, HasSubstr("neither a named network namespace nor a user's own one can be made here"));
    }
}

} // namespace
} // namespace lm::whiteboard
