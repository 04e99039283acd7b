/*
 * Checks the runtime against the real system: child processes, background reads, the desktop's
 * dialogs and openers, the media plug-in and web views. Listeners append short words to the
 * fixture's `events`, and the tests wait until the expected word arrives, since results come from
 * the event loop and not inside the call. Dialogs are real Qt ones, which a test finds as the
 * active modal widget and then accepts, rejects or closes. Web pages come from a server inside the
 * test, and each web view test shows the window and puts the view on stage before it loads
 * anything.
 */
#include "platform/runtime/desktop.h"
#include "platform/runtime/file_jobs.h"
#include "platform/runtime/files.h"
#include "platform/runtime/invocation.h"
#include "platform/runtime/media.h"
#include "platform/runtime/process.h"
#include "platform/runtime/web_view.h"
#include "platform/runtime/window/application.h"
#include "support/harness.h"
#include "support/test_server.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScopeGuard>

namespace lm::runtime {
namespace {

using namespace testing;

// The web engine needs this before Qt starts.
[[maybe_unused]] const bool isQtPrepared = (Application::prepareQt(), true);

struct Machine : test::Harness {
    Machine() {
        setDesktop(nullptr);
        setMedia(nullptr);
    }

    // Listeners are attached only after the process was started, so this relies on its output, end
    // and failure being told later from the loop. `events` is emptied for each process, while
    // `output` goes on growing.
    Ref<Process> start(const Command& command) {
        events.clear();
        const auto process = startProcess(command);
        process->on(Process::OUTPUT, Owner::none(), [this](const QByteArray& bytes) { output += bytes; });
        process->on(Process::EXIT, Owner::none(), [this](int code) { events << QString::number(code); });
        process->on(Process::FAILED, Owner::none(), [this] { events << "failed"; });
        return process;
    }

    // Takes the oldest event, so that several can be checked in turn. When the wait runs out it
    // answers "nothing", which fails the caller's comparison with a readable word.
    QString nextEvent() {
        return waitUntil([&] { return !events.isEmpty(); }) ? events.takeFirst() : "nothing";
    }

    // Null when no modal widget is up or when it is of another class, so it also serves to check
    // that no dialog is left.
    template <class Dialog>
    static Dialog* shown() {
        return qobject_cast<Dialog*>(QApplication::activeModalWidget());
    }

    QByteArray output;
    QStringList events;
};

TEST_F(Machine, AProcessGetsItsArgumentsUntouchedAndReportsItsEnd) {
    // With `sh -c`, the argument after the script becomes `$0`. It is printed back with a bar
    // behind it, so a shell that had split it or run its `$(c)` would show in the output.
    auto process = start({"sh", {"-c", R"(printf '%s|' "$0"; cat; exit 3)", "a b; $(c)"}});
    process->write("input");
    // `cat` ends only at the end of its input; without this the script would never reach `exit 3`.
    process->closeInput();
    // Nothing in the test holds the process from here on, yet its output and its exit must still
    // be heard.
    process = nullptr;
    EXPECT_EQ(nextEvent(), "3");
    EXPECT_EQ(output, "a b; $(c)|input");

    // A killed process has no exit code of its own and reports -1.
    start({"cat"})->kill();
    EXPECT_EQ(nextEvent(), "-1");
    // A program that cannot be started is told as a failure and not as an exit, whether or not it
    // was to be detached.
    for (const bool isDetached : {false, true}) {
        start({.program = "/no/such/program", .isDetached = isDetached});
        EXPECT_EQ(nextEvent(), "failed");
    }
}

// Three kinds of work are left under way, a process, a file read and an open dialog, and then
// their owner goes. Each must still run to its end without calling the owner.
TEST_F(Machine, WorkInFlightSkipsAnOwnerThatIsGone) {
    struct View : Object {
        void note(const QString&) { ADD_FAILURE() << "called after its end"; }
    };
    auto owner = make<View>();
    // Shows that the callbacks hold no strong reference: `late` still exists when the owner is
    // dropped, and the owner must be gone all the same.
    const Weak<View> watched = owner;
    const Callback<QString> late{owner, &View::note};
    const auto process = start({"sh", {"-c", "read line; echo done"}});
    // A second listener for the same exit. The one added by `start` has no owner and still notes
    // the code, which tells the test that the exit was really delivered.
    process->on(Process::EXIT, owner, [late] { late("exit"); });
    writeFile(storagePath("large"), QByteArray(5'000'000, 'x'));
    double readSoFar = 0;
    // The result and the failure belong to the owner, but the progress belongs to nobody, so
    // `readSoFar` reaching 1 proves that the read went on to its end.
    readInBackground(storagePath("large"), {owner, [late] { late("read"); }}, late,
                     {Owner::none(), [&](double fraction) { readSoFar = fraction; }});
    desktop().chooseFile({FileDialog::Kind::Open, "Open", storagePath()}, late, late.with("cancelled"));

    owner = nullptr;
    EXPECT_FALSE(watched);
    // The script waits in `read line` until this newline, so the exit cannot come before the owner
    // has gone.
    process->write("\n");
    EXPECT_EQ(nextEvent(), "0");
    advance(100ms);
    EXPECT_EQ(readSoFar, 1);
    shown<QDialog>()->accept();
    advance(100ms);
}

TEST_F(Machine, AFileGoesToXdgOpenWhoseExitSaysWhetherAnythingTookIt) {
    // Stands in for the system's xdg-open: it notes what it was given, and nothing takes a missing file.
    const QString folder = storagePath("bin");
    writeFile(folder + "/xdg-open", R"(#!/bin/sh
printf '%s\n' "$1" >> "${0%/*}/given"
case "$1" in *missing*) exit 3 ;; esac
)",
              FileAccess::Executable);
    const QByteArray path = qgetenv("PATH");
    // The folder goes in front of the old path, so this script is found before an installed one.
    qputenv("PATH", (folder + ':').toUtf8() + path);
    // Counts the openers' ends, heard before the desktop hears them, so that once both are in, so is every report.
    int ended = 0;
    // A copy of the launcher, not a reference: the replacement below calls it, and would otherwise
    // call itself without end.
    const auto launch = processLauncher();
    processLauncher() = [&](const Command& command) {
        const auto process = launch(command);
        process->on(Process::EXIT, Owner::none(), [&] { ++ended; });
        return process;
    };
    // Runs on every way out, also when an assertion returns early. Being declared after `ended`,
    // it takes the launcher that refers to that count away before the count itself goes.
    const auto restore = qScopeGuard([&] {
        qputenv("PATH", path);
        processLauncher() = launch;
    });

    // Both calls answer true, as that says only that the opener was started. The callback is for
    // failure, and so only the missing file is noted.
    for (const QString file : {"/help/a b.pdf", "/help/missing.pdf"})
        EXPECT_TRUE(desktop().openFile(file, {Owner::none(), [this, file] { events << file; }}));
    ASSERT_TRUE(waitUntil([&] { return ended == 2; }));
    EXPECT_THAT(events, ElementsAre("/help/missing.pdf"));
    // The two openers run side by side and may write in either order. Files are handed over as
    // addresses, with the space in "a b.pdf" written as %20.
    EXPECT_THAT(QString(readFile(folder + "/given")).split('\n', Qt::SkipEmptyParts),
                UnorderedElementsAre("file:///help/a%20b.pdf", "file:///help/missing.pdf"));
    EXPECT_FALSE(desktop().openUrl("--version", {})) << "not an address, and no option for the opener";
}

TEST_F(Machine, InvocationsWaitForTheirHandler) {
    invoke({"--flag"});
    advance(1s);
    std::vector<QStringList> heard;
    // Setting the handler does not call it; what has waited comes with the next step of the clock.
    // An empty invocation is heard ahead of the "--flag" one.
    setInvocationHandler({Owner::none(), [&](const QStringList& arguments) { heard.push_back(arguments); }});
    EXPECT_THAT(heard, IsEmpty());
    advance(1ms);
    EXPECT_THAT(heard, ElementsAre(IsEmpty(), ElementsAre("--flag")));
}

TEST_F(Machine, TheSystemsDialogsDoNotBlock) {
    const Callback<QString> chosen{Owner::none(), [this](const QString& path) { events << path; }};
    writeFile(storagePath("lesson.lpl"), "x");

    // The file exists already, yet accepting answers its path at once, with no question about
    // replacing it.
    desktop().chooseFile({FileDialog::Kind::Save, "Save", storagePath("lesson.lpl")}, chosen, chosen.with("cancelled"));
    ASSERT_TRUE(shown<QFileDialog>());
    shown<QDialog>()->accept();
    EXPECT_EQ(nextEvent(), storagePath("lesson.lpl"));

    desktop().chooseFile({FileDialog::Kind::Open, "Open", storagePath(), {{"Images", "*.jpg; *.png"}, {"All", "*.*"}}},
                         chosen, chosen.with("cancelled"));
    // The patterns "*.jpg; *.png" become Qt's space-separated form, and "*.*" becomes "*", which
    // also matches names without a dot.
    EXPECT_THAT(shown<QFileDialog>()->nameFilters(), ElementsAre("Images (*.jpg *.png)", "All (*)"));
    shown<QDialog>()->reject();
    EXPECT_EQ(nextEvent(), "cancelled");

    // A folder that does not exist gives way to the nearest one that does, and its name is not offered as the file's.
    desktop().chooseFile({FileDialog::Kind::Save, "Save", storagePath("Documents/lesson.lpl")}, chosen,
                         chosen.with("cancelled"));
    EXPECT_EQ(shown<QFileDialog>()->directory().absolutePath(), storagePath());
    shown<QDialog>()->accept();
    EXPECT_EQ(nextEvent(), storagePath("lesson.lpl"));
    desktop().chooseFile({FileDialog::Kind::Open, "Open", storagePath("Documents")}, chosen, chosen.with("cancelled"));
    EXPECT_EQ(shown<QFileDialog>()->directory().absolutePath(), storagePath());
    // "fileNameEdit" is the object name inside Qt's own dialog, which offers no accessor for this
    // field. The lookup therefore depends on Qt drawing the dialog itself.
    EXPECT_EQ(shown<QFileDialog>()->findChild<QLineEdit*>("fileNameEdit")->text(), "");
    shown<QDialog>()->reject();
    EXPECT_EQ(nextEvent(), "cancelled");

    desktop().ask({"Save", "Replace?", "Sim", "Não"}, {Owner::none(), [&](bool yes) { chosen(yes ? "yes" : "no"); }});
    // Closing the box without pressing either button counts as a no.
    shown<QMessageBox>()->close();
    EXPECT_EQ(nextEvent(), "no");
    EXPECT_FALSE(shown<QDialog>());
}

TEST_F(Machine, TheSystemsDialogsSpeakTheProgramsLanguage) {
    // The language is set before the dialog is made, and the label is read from that new dialog.
    // Rejecting it leaves no modal dialog that the next round could find instead.
    const auto lookIn = [this](const QString& tag) {
        setDialogLanguage(tag);
        const Callback<> ignore{Owner::none(), [] {}};
        desktop().chooseFile({FileDialog::Kind::Save, "Save", storagePath("picture.jpg")},
                             {Owner::none(), [](const QString&) {}}, ignore);
        const QString label = shown<QFileDialog>()->labelText(QFileDialog::LookIn);
        shown<QDialog>()->reject();
        return label;
    };
    EXPECT_EQ(lookIn("de"), "Suchen in:");
    EXPECT_EQ(lookIn("pt-br"), "Procurar em:");
    // English comes last, so the translation set before it has to give way again.
    EXPECT_EQ(lookIn("en"), "Look in:");
}

TEST_F(Machine, TheMediaPlugInLoadsAndCopesWithoutDevices) {
    EXPECT_THAT(media().className(), "SystemMedia");
    // The index is one past the last camera: 0 on a machine without any, 2 on one with two. The
    // refusal is therefore expected on every machine.
    EXPECT_FALSE(media().openCamera(static_cast<int>(media().cameraNames().size()), {}));
}

TEST_F(Machine, AWebViewShowsAPageAndCanRefuseALink) {
    test::TestServer server;
    server.answer("/page", {.body = "<title>Iron</title><body bgcolor=#00ff00>", .contentType = "text/html"});
    // The page leaves by itself shortly after it has loaded, so the refusal and the completed load
    // are both to be seen.
    server.answer("/leaves", {.body = "<script>onload = () => setTimeout(() => location = '/elsewhere')</script>",
                              .contentType = "text/html"});
    window().setVisible(true);
    const auto view = createWebView();
    view->on(WebView::COMPLETE, Owner::none(), [this] { events << "complete"; });
    view->on(WebView::LOAD_ERROR, Owner::none(), [this] { events << "error"; });
    view->on(WebView::LOCATION_CHANGING, Owner::none(), [this](const QString& url, Event& event) {
        if (url.endsWith("/elsewhere")) {
            event.preventDefault();
            // `output` serves as a flag here, which keeps `events` for the ends of loads.
            output = "refused";
        }
    });
    view->setViewPort({10, 20, 300, 200});
    view->setIsOnStage(true);

    // The engine's own processes answer; on a busy machine they take far longer than the program's own work.
    constexpr Millis EngineLimit = 60s;
    view->loadUrl(server.url("/page"));
    ASSERT_TRUE(waitUntil([&] { return !events.isEmpty(); }, EngineLimit));
    ASSERT_EQ(events.takeFirst(), "complete");
    EXPECT_EQ(view->title(), "Iron");
    // A completed load does not mean that the page is painted yet, so the colour is waited for.
    // The point 150, 100 is the middle of the 300 x 200 view.
    EXPECT_TRUE(waitUntil([&] { return test::colorOf(view->snapshot(), 150, 100) == 0x00FF00; }, EngineLimit));
    EXPECT_EQ(view->snapshot().size(), QSize(300, 200));

    view->loadUrl(server.url("/leaves"));
    // The first "complete" was taken out above, so this one belongs to the second page.
    ASSERT_TRUE(waitUntil([&] { return output == "refused" && events.contains("complete"); }, EngineLimit));
    EXPECT_EQ(view->location(), server.url("/leaves"));

    // Nothing is expected to listen on this port of the machine itself, so the load fails without
    // any outside network. The failure must be told once, not twice.
    view->loadUrl("http://127.0.0.1:1/");
    ASSERT_TRUE(waitUntil([&] { return events.contains("error"); }, EngineLimit));
    EXPECT_EQ(events.count("error"), 1);
    view->dispose();
}

TEST_F(Machine, ALoadThatThePageStopsIsToldAsAnError) {
    test::TestServer server;
    // A stalled delivery stops halfway through. The body has 22 + 4096 = 4118 bytes, so 2059
    // arrive, which holds the whole title while the load stays unfinished.
    server.answer("/slow", {.body = "<title>Slow</title><p>" + QByteArray(4096, 'x'),
                            .contentType = "text/html",
                            .delivery = test::TestServer::Delivery::Stalls});
    window().setVisible(true);
    const auto view = createWebView();
    view->on(WebView::COMPLETE, Owner::none(), [this] { events << "complete"; });
    view->on(WebView::LOAD_ERROR, Owner::none(), [this] { events << "error"; });
    view->setViewPort({10, 20, 300, 200});
    view->setIsOnStage(true);
    constexpr Millis EngineLimit = 60s;
    view->loadUrl(server.url("/slow"));
    ASSERT_TRUE(waitUntil([&] { return view->title() == "Slow"; }, EngineLimit));
    EXPECT_THAT(events, IsEmpty());
    // The page ends its own load. This has to be told as an error and without a "complete", or a
    // listener would wait for ever or take half a page for a whole one.
    view->runScript("window.stop()");
    ASSERT_TRUE(waitUntil([&] { return !events.isEmpty(); }, EngineLimit));
    EXPECT_THAT(events, ElementsAre("error"));
    server.release();
    view->dispose();
}

// A host such as "event$close" is no host to Qt: the engine holds it escaped, and Qt's address of it is empty.
TEST_F(Machine, AnAddressThatQtCannotHoldIsStillAnnouncedAndGoesNowhere) {
    test::TestServer server;
    server.answer("/page", {.body = "<title>Links</title>"
                                    "<a id=close href=\"http://event$closeConnect\">Close</a>"
                                    "<a id=upper href=\"HTTPS://Event$Done?x=%41\">Done</a>"
                                    "<a id=kept href=\"http://event$kept\" onclick=\"return false\">Kept</a>"
                                    "<a id=plain href=\"/plain\">Plain</a>",
                            .contentType = "text/html"});
    window().setVisible(true);
    const auto view = createWebView();
    QStringList announced;
    view->on(WebView::LOCATION_CHANGING, Owner::none(), [&](const QString& url, Event& event) {
        // The cast is unchecked and relies on this event type carrying a `LocationChangingEvent`.
        const auto cause = static_cast<const LocationChangingEvent&>(event).cause;
        // The test's own `loadUrl` is announced here too and has to pass, or the page with the
        // links would never load. Everything else is noted and refused.
        if (cause == LocationChangingEvent::Cause::Program)
            return;
        announced << (cause == LocationChangingEvent::Cause::Link ? "link " : "page ") + url;
        event.preventDefault();
    });
    view->on(WebView::LOAD_ERROR, Owner::none(), [this] { events << "error"; });
    view->on(WebView::COMPLETE, Owner::none(), [this] { events << "complete"; });
    view->setViewPort({10, 20, 300, 200});
    view->setIsOnStage(true);
    constexpr Millis EngineLimit = 60s;
    view->loadUrl(server.url("/page"));
    ASSERT_TRUE(waitUntil([&] { return events.contains("complete"); }, EngineLimit));
    // Drops the first page's "complete", so that the check at the end speaks only of the clicks
    // and scripts.
    events.clear();

    // A followed link is handed over as the page wrote it; the engine keeps only a lower-case host of a script's
    // address, so that comes as the engine holds it, unescaped. A link that the page itself stops is not announced.
    const struct {
        const char* script;
        QString expected;
    } cases[] = {
        {"document.getElementById('close').click()", "link http://event$closeConnect"},
        {"document.getElementById('upper').click()", "link HTTPS://Event$Done?x=%41"},
        {"document.getElementById('kept').click(); document.getElementById('close').click()",
         "link http://event$closeConnect"},
        {"location = 'http://event$closeConnect'", "page http://event$closeconnect"},
        {"location.href = 'https://event$a/b?c#d'", "page https://event$a/b?c#d"},
        {"document.getElementById('plain').click()", "link " + server.url("/plain")},
    };
    for (const auto& [script, expected] : cases) {
        announced.clear();
        view->runScript(script);
        EXPECT_TRUE(waitUntil([&] { return !announced.isEmpty(); }, EngineLimit)) << script;
        EXPECT_THAT(announced, ElementsAre(expected)) << script;
    }
    // Nothing was loaded in the meantime, nor failed to load.
    view->runScript("document.title = 'still'");
    // `runScript` does not wait for its script. The new title shows that this one ran, and that
    // the first page is still there to run it.
    ASSERT_TRUE(waitUntil([&] { return view->title() == "still"; }, EngineLimit));
    EXPECT_EQ(view->location(), server.url("/page"));
    EXPECT_THAT(events, IsEmpty());
    view->dispose();
}

} // namespace
} // namespace lm::runtime

// The web engine deletes one of its own objects through a base class that has no virtual destructor.
extern "C" const char* __asan_default_options() {
    // The sanitizer's runtime looks this function up by its plain C name as the program starts.
    // The option turns off a single check, deletes whose size differs from the allocation, but for
    // the whole test program.
    return "new_delete_type_mismatch=0";
}
