/*
 * Runs class libraries, XML files, picked files, deep links and the hosting page through their
 * public calls and checks what comes back. The loading tests attach listeners that write events
 * into a shared list, start a run, and turn frames until a closing event or a result appears. The
 * expectations then compare that list, so the order of events is part of what is tested. The
 * remaining tests put fakes in place of the desktop dialogs and the page, or set the load address
 * by hand, before they ask their questions.
 */
#include "foundation/util/stage_util.h"
#include "nembrel/application/app_seo.h"
#include "nembrel/io/file_handler.h"
#include "nembrel/net/class_loader.h"
#include "nembrel/net/jscript.h"
#include "platform/codec/amf3.h"
#include "platform/codec/digests.h"
#include "platform/display/vector_sprite.h"
#include "platform/runtime/files.h"
#include "platform/runtime/page_script.h"
#include "support/fake_machine.h"
#include "support/harness.h"

namespace lm::nembrel {
namespace {

using testing::ElementsAre;

// Deliberately no display object: a loader must know this class and still return nothing when
// asked for it as one.
class Thing : public Object {};

// The variable exists for its initialiser, which registers the library before a test runs. The
// bundle is named without a directory, yet the first test loads it from two different directories,
// so the last part of a path is what finds it.
const bool bundled = [] {
    ClassBundle::add("things.lib", [](ClassDomain& domain) {
        domain.define({"test.Thing", [] { return Ref<Object>(make<Thing>()); }, {}});
        domain.define({"test.Sprite", [] { return Ref<Object>(make<display::VectorSprite>()); }, {}});
    });
    return true;
}();

class Loading : public test::Harness {
protected:
    /// "type url" for each event of a loader.
    std::shared_ptr<QStringList> record(ClassLoader& loader) {
        // The listeners share ownership of the list, so it stays valid for as long as the loader
        // may still call them.
        auto seen = std::make_shared<QStringList>();
        // PROGRESS is not recorded, so the exact lists compared below hold just the milestones of
        // a run.
        for (const auto* type :
             {&ClassLoaderEvent::LOAD_START, &ClassLoaderEvent::LOAD_END, &ClassLoaderEvent::ERROR,
              &ClassLoaderEvent::IO_ERROR, &ClassLoaderEvent::SECURITY_ERROR, &ClassLoaderEvent::COMPLETE})
            loader.addListener(*type, Listener(Owner::none(), [seen](Event& event) {
                // The cast is to a reference, so an event of another type would throw here instead
                // of leaving a wrong entry.
                const auto& report = dynamic_cast<ClassLoaderEvent&>(event);
                // The type's name is passed with its length, so it need not end in a zero byte.
                // The file part is the last part of the path, which is why entries read "complete
                // things.lib" without a directory.
                seen->append(QString::fromUtf8(event.type().name.data(), event.type().name.size()) + " " +
                             report.file());
            }));
        return seen;
    }
};

// Two libraries that exist surround one that does not, which shows that a failure neither stops
// the queue nor prevents the final event.
TEST_F(Loading, LibrariesLoadInOrderAndEveryRunEndsComplete) {
    auto loader = make<ClassLoader>();
    EXPECT_TRUE(loader->addRequest("assets/things.lib"));
    // The same path a second time is refused. The request from another directory below counts as a
    // different one, although its file name is the same.
    EXPECT_FALSE(loader->addRequest("assets/things.lib"));
    loader->addRequest("assets/missing.lib");
    loader->addRequest(storagePath("other/things.lib"));
    // Listening has to begin before load(), or the first load_start could be missed.
    const auto seen = record(*loader);
    loader->load();
    ASSERT_TRUE(advanceUntil([&] { return seen->contains("complete things.lib"); }));
    // A failed file reports "error" and then "io_error" in place of "load_end". The one "complete"
    // of the run carries the name of its last file.
    EXPECT_EQ(*seen, QStringList({"load_start things.lib", "load_end things.lib", "load_start missing.lib",
                                  "error missing.lib", "io_error missing.lib", "load_start things.lib",
                                  "load_end things.lib", "complete things.lib"}));
    EXPECT_TRUE(loader->hasClassLoaded("test.Thing"));
    EXPECT_FALSE(loader->getLinkedDisplayObject("test.Thing"));
    EXPECT_TRUE(loader->getLinkedDisplayObject("test.Sprite"));

    // A second run on the same loader handles just the new request, and it ends in "complete" even
    // though its single file failed.
    seen->clear();
    loader->addRequest("gone.lib");
    loader->load();
    // The check for an empty list comes first because last() must not be called on one.
    ASSERT_TRUE(advanceUntil([&] { return !seen->isEmpty() && seen->last().startsWith("complete"); }));
    EXPECT_EQ(*seen, QStringList({"load_start gone.lib", "error gone.lib", "io_error gone.lib", "complete gone.lib"}));
    // With nothing left in the queue, load() starts no run and says so by returning false.
    EXPECT_FALSE(loader->load());

    // Unloading drops the classes but not the knowledge of where they came from, so
    // reloadClasses() brings them back without new requests.
    loader->unLoadAllClasses();
    EXPECT_FALSE(loader->hasClassLoaded("test.Thing"));
    loader->reloadClasses();
    ASSERT_TRUE(advanceUntil([&] { return loader->hasClassLoaded("test.Thing"); }));
}

// Three loaders meet the same file with no digest, a wrong digest and the right one. The kind of
// error tells at which stage the file was turned away.
TEST_F(Loading, CodeFromOutsideLoadsOnlyWithAMatchingDigest) {
    const QString path = storagePath("outside.lib");
    // The file must really exist, as otherwise a missing file and not the digest check would cause
    // the error.
    runtime::writeFile(path, "not a library");
    auto loader = make<ClassLoader>();
    const auto seen = record(*loader);
    loader->load(path);
    ASSERT_TRUE(advanceUntil([&] { return seen->contains("complete outside.lib"); }));
    EXPECT_THAT(*seen, testing::Contains("security_error outside.lib"));

    seen->clear();
    auto trusting = make<ClassLoader>();
    const auto trusted = record(*trusting);
    // The path is registered, but with the digest of different bytes. Naming a path is therefore
    // not enough; the content has to match.
    trusting->trustDigest(path, codec::sha256("other bytes").toHex());
    trusting->load(path);
    ASSERT_TRUE(advanceUntil([&] { return trusted->contains("complete outside.lib"); }));
    EXPECT_THAT(*trusted, testing::Contains("security_error outside.lib"));

    // The right digest lets the bytes through, and then they must be a library.
    auto third = make<ClassLoader>();
    const auto checked = record(*third);
    third->trustDigest(path, codec::sha256("not a library").toHex());
    third->load(path);
    ASSERT_TRUE(advanceUntil([&] { return checked->contains("complete outside.lib"); }));
    EXPECT_THAT(*checked, testing::Contains("io_error outside.lib"));
    EXPECT_THAT(*checked, testing::Not(testing::Contains("security_error outside.lib")));
}

TEST_F(Loading, ProgressCountsTheFilesOfTheRun) {
    // Half of the current file's bytes are in and one file of four lies before it, so the total is
    // (1 + 0.5) / 4 = 37.5 percent, while the current file alone stands at 50.
    const ClassLoaderEvent half(ClassLoaderEvent::PROGRESS, "a/b.lib", std::pair<qint64, qint64>{50, 100}, 4, 2);
    EXPECT_EQ(half.percentsParcial(), 50);
    EXPECT_EQ(half.percentsTotal(), 37.5);
    // A copied event must keep its counts, not just its type and file.
    EXPECT_EQ(ClassLoaderEvent(half).percentsTotal(), 37.5);
    EXPECT_EQ(ClassLoaderEvent(ClassLoaderEvent::LOAD_END, "main.lib").file(), "main.lib");
    EXPECT_EQ(ClassLoaderEvent(ClassLoaderEvent::LOAD_END, "assets/fonts/main.lib").file(), "main.lib");
}

TEST_F(Loading, XmlFilesNameThemselvesInTheirErrors) {
    // The closing tag of b is missing, so parsing fails after the file has been read without
    // trouble.
    runtime::writeFile(storagePath("bad.xml"), "<a><b></a>");
    runtime::writeFile(storagePath("good.xml"), "<a><b>x</b></a>");
    QString error, text;
    FileHandler::loadXMLFile(storagePath("bad.xml"), {Owner::none(), [](const codec::XmlElement&) {}},
                             {Owner::none(), [&](const QString& message) { error = message; }});
    FileHandler::loadXMLFile(storagePath("good.xml"),
                             {Owner::none(), [&](const codec::XmlElement& root) { text = root.child("b").text(); }});
    // The file does not exist and no error handler is given; the failure must pass without one.
    FileHandler::loadXMLFile(storagePath("none.xml"), {Owner::none(), [](const codec::XmlElement&) {}});
    // The results are awaited over frames, so the captured strings have to outlive these calls.
    advanceFrames(2);
    EXPECT_TRUE(error.endsWith(" File:" + storagePath("bad.xml")));
    EXPECT_EQ(text, "x");
}

TEST_F(Loading, PickedFilesArriveAsTheirBytesAndACancelCallsNothing) {
    // The accented letter takes two bytes in UTF-8, so three characters make the total of 4
    // expected below. A count of characters would give 3.
    runtime::writeFile(storagePath("abc.txt"), QString("aéb").toUtf8());
    QByteArray read;
    qint64 total = -1;
    test::fakeDesktop().choices = {storagePath("abc.txt")};
    FileHandler::browseAndLoadTextFile({Owner::none(), [&](const QByteArray& bytes) { read = bytes; }}, {}, {},
                                       {Owner::none(), [&](qint64, qint64 all) { total = all; }});
    advanceFrames(3);
    EXPECT_EQ(read, QString("aéb").toUtf8());
    EXPECT_EQ(total, 4);

    const Value saved = Value::map({{"name", "x"}, {"count", 3}});
    int done = 0;
    // One path is used up by each dialog, so the same file is listed twice: first for saving, then
    // for opening.
    test::fakeDesktop().choices = {storagePath("object.bin"), storagePath("object.bin")};
    FileHandler::browseAndSaveObject(saved, "object.bin", {Owner::none(), [&] { ++done; }});
    advanceFrames(2);
    FileHandler::browseAndLoadObject({Owner::none(), [&](const QByteArray& bytes) { read = bytes; }});
    advanceFrames(3);
    EXPECT_EQ(done, 1);
    // The load hands over the raw AMF3 bytes and does not decode them back into a value.
    EXPECT_EQ(read, codec::encodeAmf3(saved));
    EXPECT_EQ(test::fakeDesktop().dialogs.back().kind, runtime::FileDialog::Kind::Open);

    // With no path left to pick, every dialog is cancelled.
    int calls = 0;
    FileHandler::browseAndLoadTextFile({Owner::none(), [&](const QByteArray&) { ++calls; }}, {},
                                       {Owner::none(), [&](const QString&) { ++calls; }});
    FileHandler::browseAndSaveString("x", "x.txt", {Owner::none(), [&] { ++calls; }},
                                     {Owner::none(), [&](const QString&) { ++calls; }});
    advanceFrames(3);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(runtime::exists(storagePath("x.txt")));
}

TEST_F(Loading, DeepLinksFindScenesAndReadTheAddress) {
    AppSEO& seo = AppSEO::getInstance();
    // One entry is nested in another element and must still be found. The scene a.Home appears
    // twice, and the first address, "/home/", is the one used.
    seo.parseSEOInfos(codec::XmlElement::parse(R"(<app><seo scene="a.Home" seoUrl="/home/" seoTitle="Home"/>
        <x><seo scene="a.Shop" seoUrl="/shop/" seoTitle="Shop"/></x><seo scene="a.Home" seoUrl="/other/"/></app>)"));
    // The scene is named with "::" here and with "." in the XML; both spellings must meet.
    seo.actualizeByScene("a::Home");
    EXPECT_EQ(seo.getAddressbarPath(), "/home/");
    EXPECT_EQ(seo.getSceneByAddress("/shop/"), "a.Shop");
    // Addresses are compared exactly: without its closing slash "/shop" finds nothing.
    EXPECT_TRUE(seo.getSceneByAddress("/shop").isNull());
    seo.actualizeByScene(QString());

    // The empty part after "b/" is no path name. The repeated x turns its value into a list of
    // two, while the list of names keeps both occurrences in their order; an absent name gives
    // undefined, not an empty text.
    seo.setAddressbar("a/b/?x=1&y=2&x=3");
    EXPECT_THAT(seo.getPathNames(), ElementsAre("a", "b"));
    EXPECT_EQ(seo.getQueryString(), "x=1&y=2&x=3");
    EXPECT_EQ(seo.getParameter("y"), Value("2"));
    EXPECT_EQ(seo.getParameter("x").items().size(), 2u);
    EXPECT_THAT(seo.getParameterNames(), ElementsAre("x", "y", "x"));
    EXPECT_TRUE(seo.getParameter("z").isUndefined());
}

/// A hosting page that answers with a user agent and records its calls.
class FakePage : public runtime::PageScript {
public:
    bool isAvailable() const override { return true; }
    Value call(const QString& function, const std::vector<Value>& arguments) override {
        calls.append(function);
        // Matching by content lets a longer script expression that mentions the user agent get the
        // answer too.
        if (function.contains("userAgent"))
            return agent;
        // An empty href stands for a page that answers without a value, which the test tells apart
        // from having no page.
        if (function == "window.location.href.toString")
            return href.isEmpty() ? Value() : Value(href);
        (void)arguments;
        return {};
    }
    void navigate(const QString& url, const QString&) override { navigated.append(url); }

    QString agent, href;
    QStringList calls, navigated;
};

TEST_F(Loading, BrowserWindowsOpenThroughThePageOnlyForSomeBrowsers) {
    // The page is held here as well as installed, so the test can change its answers and read its
    // records between calls.
    auto page = make<FakePage>();
    runtime::setPageScript(page);
    for (auto [agent, throughPage] : {std::pair{"Mozilla/4.0 (compatible; MSIE 6.0)", false},
                                      {"Mozilla/4.0 (compatible; MSIE 7.0)", true},
                                      {"Mozilla/5.0 (compatible; MSIE 10.0)", true},
                                      {"Mozilla/5.0 Firefox/3.6", true},
                                      {"Mozilla/5.0 Safari", false}}) {
        page->agent = agent;
        page->calls.clear();
        page->navigated.clear();
        JScript::openBrowserWindow("http://example.invalid/");
        // Together the two checks demand exactly one way per browser: either window.open is called
        // or the page navigates.
        EXPECT_EQ(page->calls.contains("window.open"), throughPage) << agent;
        EXPECT_EQ(page->navigated.isEmpty(), throughPage) << agent;
    }
    // A page that gives no address yields the text "null", whereas without a page the string
    // itself is null, as checked at the end.
    EXPECT_EQ(JScript::url(), "null");
    EXPECT_FALSE(DomainUtil::isOnline());
    page->href = "http://host/app/index.html";
    EXPECT_TRUE(DomainUtil::isOnline());
    // The path is the address up to and including its last slash.
    EXPECT_EQ(DomainUtil::getOrvixPath(), "http://host/app/");

    runtime::setPageScript(nullptr);
    EXPECT_TRUE(JScript::url().isNull());
    EXPECT_FALSE(DomainUtil::isOnline());
    EXPECT_TRUE(JScript::call("anything").isUndefined());
}

TEST_F(Loading, TheLoadAddressGivesProtocolAndDomain) {
    auto root = nativeStage().addChild(make<display::VectorSprite>());
    StageUtil::init(*root);
    // Each new address is followed by reset() before the questions, so that the answers belong to
    // it. The port stays part of the domain name.
    StageUtil::URL = "http://localhost:8080/app/main";
    DomainUtil::reset();
    EXPECT_EQ(DomainUtil::getProtocol(), "http");
    EXPECT_EQ(DomainUtil::getDomainName(), "localhost:8080");
    EXPECT_FALSE(DomainUtil::isLocalHost());
    StageUtil::URL = "file:///C:/programs/main";
    DomainUtil::reset();
    // A file address has an empty host, so the first part after the three slashes is taken. Text
    // without a protocol, as in the next check, comes back unchanged.
    EXPECT_EQ(DomainUtil::getDomainName(), "C:");
    EXPECT_EQ(DomainUtil::getDomain(QString("elsewhere")), "elsewhere");
}

} // namespace
} // namespace lm::nembrel
