/*
 * Runs one command of the service: it checks the command line, opens a `Server` on the data
 * folder, and either serves until a signal comes or changes an account or the templates and ends.
 * Failures travel as exceptions: `run` turns a refusal into an error with a readable message, and
 * `main` prints it and returns 1.
 */
#include "platform/codec/digests.h"
#include "platform/runtime/files.h"
#include "refusal.h"
#include "server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <csignal>
#include <iostream>
#include <malloc.h>
#include <sys/resource.h>
#include <thread>

namespace lm::service {
namespace {

constexpr auto Usage = R"(The local web service of Lumetras.

Commands:
  serve                         Listen on the loopback address, and print that address.
  add-user LOGIN                Make an account, and print its random password.
  set-password LOGIN            Give the account of that user name or e-mail address a new random password, print
                                it, and end the account's sessions.
  add-template FILE THUMBNAIL   Offer a project file to every user as a template.)";

void print(const QString& line) {
    // `endl` flushes, so a program that reads the address through a pipe gets it while the service
    // goes on running.
    std::cout << line.toStdString() << std::endl;
}

/// An option's value, which must be a whole number within those bounds.
int numberOption(const QCommandLineParser& options, const char* name, int lowest, int highest) {
    bool isNumber = false;
    // Fails for an empty text, for "12x" and for a number too large for an int; 70000 parses, and
    // is then refused as a port by its bound.
    const int number = options.value(name).toInt(&isNumber);
    if (!isNumber || number < lowest || number > highest)
        throw Error(QString("--%1 must be a whole number from %2 to %3").arg(name).arg(lowest).arg(highest));
    return number;
}

void serve(Server& server, const QCommandLineParser& options) {
    const int port = numberOption(options, "port", 0, 65535);
    // Days become seconds: 2 gives 172800. Without the option the lifetime stays as the server has
    // it.
    if (options.isSet("session-days"))
        server.accounts.sessionLifetime = std::int64_t{numberOption(options, "session-days", 1, 3650)} * 24 * 3600;

    // Blocked here, the signals reach no thread but the one that waits for them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A thread inherits the mask of the one that starts it, so this must come before `listener`.
    // `sigwait` also needs the signals blocked, or one could end the process instead of being
    // received.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Hundreds of workers would otherwise each keep an allocator's arena, and the memory freed in it.
    mallopt(M_ARENA_MAX, 4);
    // A password's hash takes megabytes, which a fixed threshold has mapped and unmapped whole: the allocator's own
    // threshold rises with each such block, after which the blocks stay in arenas whose free tops nothing hands back.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    // Every client that waits holds a file.
    if (rlimit files{}; getrlimit(RLIMIT_NOFILE, &files) == 0) {
        // A process may raise its own limit as far as the hard one without privileges. If that
        // fails, the old limit stays.
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    // Done before the thread starts, so that an exception from here reaches `main`; one that
    // escaped the thread would end the process at once. With port 0, the address to print is known
    // only after this.
    server.bind(port);
    const std::jthread listener([&] { server.run(); });
    print(server.address());
    int received = 0;
    sigwait(&stopSignals, &received);
    // Makes `run` return. `listener` joins when it goes out of scope, and would otherwise wait
    // forever.
    server.stop();
}

/// Read from the standard input with --password-stdin, else made at random and printed once it is stored.
struct NewPassword {
    bool isGiven;
    QString text;

    explicit NewPassword(const QCommandLineParser& options) : isGiven(options.isSet("password-stdin")) {
        std::string line;
        // End of input and an empty first line are both refused; lines after the first are not
        // read.
        if (isGiven && (!std::getline(std::cin, line) || line.empty()))
            throw Error("The password is empty");
        text = isGiven ? QString::fromStdString(line) : randomText(8);
    }
    void printIfMade() const {
        if (!isGiven)
            print(text);
    }
};

void addUser(Server& server, const QString& login, const QCommandLineParser& options) {
    const NewPassword password(options);
    const QString name = options.isSet("name") ? options.value("name") : login;
    // The full name is split at its first space: "First Middle Last" gives "First" and "Middle
    // Last", and a single word leaves the last part empty.
    server.accounts.add({login, options.value("email"), name.section(' ', 0, 0), {}, name.section(' ', 1)},
                        options.value("institution"), codec::md5Text(password.text));
    password.printIfMade();
}

void setPassword(Server& server, const QString& login, const QCommandLineParser& options) {
    const NewPassword password(options);
    // The MD5 text is handed over, not the password, just as in `addUser`, so that both commands
    // give the accounts the same form of it.
    server.accounts.setPassword(login, codec::md5Text(password.text));
    password.printIfMade();
}

void addTemplate(Server& server, const QString& file, const QString& thumbnail, const QCommandLineParser& options) {
    const int module = options.value("module").toInt();
    // A template is added without a user, since the store finds it by its kind and not by its
    // owner. The project file is passed as a path, to be copied piece by piece, while the
    // thumbnail is read whole.
    server.files.add({}, {FileStore::Template,
                          module,
                          module,
                          {options.value("name"), options.value("description")},
                          {{}, QFileInfo(file).absoluteFilePath()},
                          runtime::readFile(thumbnail)});
}

int run() {
    QCommandLineParser options;
    options.setApplicationDescription(Usage);
    options.addHelpOption();
    options.addPositionalArgument("command", "One of the above, with its arguments.");
    options.addOptions(
        {{"data", "The folder that holds the service's data. Required.", "folder"},
         {"port", "serve: the port, from 1 to 65535; 0, the default, takes a free one.", "number", "0"},
         {"session-days", "serve: the days of disuse after which a session ends; 30 by default.", "number"},
         {"name", "add-user: the full name. add-template: the title.", "text"},
         {"email", "add-user: the e-mail address.", "address"},
         {"institution", "add-user: the school.", "text"},
         {"password-stdin", "add-user, set-password: read the password from the standard input."},
         {"module", "add-template: the module's file type id.", "number"},
         {"description", "add-template: what it shows.", "text"}});
    options.process(QCoreApplication::arguments());

    const QStringList words = options.positionalArguments();
    // The counts include the command itself. An unknown or missing command yields -1, which no
    // count equals, so it shows the help and exits with 2, before the data folder is opened.
    const QHash<QString, int> wordCounts = {{"serve", 1}, {"add-user", 2}, {"set-password", 2}, {"add-template", 3}};
    if (!options.isSet("data") || words.size() != wordCounts.value(words.value(0), -1))
        options.showHelp(2);

    Server server(QDir(options.value("data")).absolutePath(),
                  runtime::resolvePath(QCoreApplication::applicationDirPath(), "../share/lumetras/service"));
    // The server is made outside the block because the handler below still needs its messages.
    try {
        if (words[0] == "serve")
            serve(server, options);
        else if (words[0] == "add-user")
            addUser(server, words[1], options);
        else if (words[0] == "set-password")
            setPassword(server, words[1], options);
        else
            addTemplate(server, words[1], words[2], options);
    } catch (const Refusal& refusal) {
        // One field is reported even when several were refused: add-template without a name gives
        // "name: " and the message for `required`.
        const QString field = refusal.fields.firstKey();
        throw Error(field + ": " + server.content.message(refusal.fields[field], 0));
    }
    return 0;
}

} // namespace
} // namespace lm::service

int main(int argc, char** argv) {
    // Must exist before `run`, which asks it for the arguments and for the program's folder.
    const QCoreApplication application(argc, argv);
    try {
        return lm::service::run();
    } catch (const std::exception& error) {
        // Goes to the error stream, so the standard output carries nothing but the address or
        // password that a caller reads.
        std::cerr << "lumetras-service: " << error.what() << '\n';
        return 1;
    }
}
