/*
 * Starts a whole application from XML written to the storage path and watches what it puts on the
 * stage: scenes, pop-ups, copy texts, skins and the quick navigation. A test calls start(), which
 * loads the configuration, and then shows(), which advances frames until the wanted scene is there
 * and at rest. Scenes are named by the class names registered at the top, which are also the names
 * used in the XML. Problems in a configuration are looked for in the console's panels, whose texts
 * logged() collects.
 */
#include "nembrel/application/app_styles.h"
#include "nembrel/application/application.h"
#include "nembrel/application/application_config.h"
#include "nembrel/application/config/page_config.h"
#include "nembrel/application/log/app_logger.h"
#include "platform/display/native_stage.h"
#include "platform/runtime/files.h"
#include "support/harness.h"

namespace lm::nembrel {
namespace {

using testing::HasSubstr;

/// A page with a title field and two app objects, one of which slides in and out.
class HomeScene : public AppScene {
protected:
    // The child names are what the tests and the copy file refer to: the copy with the id "title"
    // fills the text field of that name. "still" has neither an in nor an out status, so a scene
    // also has to cope with an object that does not animate.
    void construct() override {
        AppScene::construct();
        title = addChild(make<display::ScrollTextField>(300, 40));
        title->setName("title");
        auto panel = addChild(make<AppObject>());
        panel->setName("panel");
        // The panel slides in to x 20 and out to x -200. This gives the scene a way out that takes
        // time, during which further requests can arrive.
        panel->setInStatus(TweenValues{{"x", 20}, {"alpha", 1}});
        panel->setOutStatus(TweenValues{{"x", -200}});
        addChild(make<AppObject>())->setName("still");
    }

public:
    Ref<display::ScrollTextField> title;
};
// Same content as the home scene under another class name, so a change between the two shows in
// getClassName() alone.
class ShopScene : public HomeScene {};
class OtherScene : public AppScene {};
class Dialog : public AppPopup {};
// Registered but not a scene, which separates the error for a wrong class from the one for an
// unknown name.
class NotAScene : public display::VectorSprite {};

// These objects register their classes when the program starts, before a test runs. A class left
// out here could not be created by name from the XML.
const RegisterClass<HomeScene> home("test.HomeScene");
const RegisterClass<ShopScene> shop("test.ShopScene");
const RegisterClass<OtherScene> other("test.OtherScene");
const RegisterClass<Dialog> dialog("test.Dialog");
const RegisterClass<NotAScene> notAScene("test.NotAScene");

class Framework : public test::Harness {
protected:
    Framework() { resize(800, 600); }

    Ref<Application> start(const QString& config, const QString& copy = {}) {
        // A default QString is null, which is not the same as empty, so the copy file is written
        // when a text was passed, even an empty one. It has to exist before the configuration that
        // refers to it is loaded.
        if (!copy.isNull())
            runtime::writeFile(storagePath("home.xml"), copy.toUtf8());
        runtime::writeFile(storagePath("app.xml"), config.toUtf8());
        auto app = make<Application>();
        nativeStage().addChild(app);
        app->loadConfig(storagePath("app.xml"));
        return app;
    }

    /// Frames until the scene of that class is in place and has gone in.
    bool shows(Application& app, const QString& className) {
        // The scene is checked for null first, because there is none between two scenes. The tween
        // check makes sure that the way in is finished, so that a following request starts from
        // rest.
        return advanceUntil([&] {
            return app.actualScene() && app.actualScene()->getClassName() == className &&
                   !app.actualScene()->isTweening();
        });
    }

    QStringList logged() {
        QStringList texts;
        // The console is asked for only if it exists; a run without messages gives an empty list.
        if (AppLogger::exists())
            for (const auto& view : AppLogger::getInstance().panels())
                texts.append(view->text());
        return texts;
    }
};

// Three cases in one file: "title" fills an existing field in two languages, "made" names a class
// and is created from it, and "ghost" names a class that is not registered and must not appear.
// The Portuguese title also overrides the alignment given on its copy element.
const char* Copies = R"(<page>
    <copy id="title" align="left"><en><![CDATA[Welcome]]></en><pt_br align="center"><![CDATA[Bem-vindo <a href="${home}x.html">x</a> <a href='#help'>?</a>]]></pt_br></copy>
    <copy id="made" clazz="test.NotAScene" visible="false"><en>a</en></copy>
    <copy id="ghost" clazz="test.Missing"><en>b</en></copy>
</page>)";

// The three texts go in with a single arg() call, so a percent sign followed by a digit inside the
// body is not taken for a placeholder. The file name is a plain "home.xml", which the test
// replaces with the real storage path.
QString configWith(const QString& body, const QString& attributes = {}) {
    return QString(R"(<app startScene="test.HomeScene" multiLingual="true" useTextCopies="true" %1>
        <link id="home">/start/</link>
        <textCopies><copy clip="test.HomeScene" file="%2"/></textCopies>%3</app>)")
        .arg(attributes, "home.xml", body);
}

TEST_F(Framework, TheStartSceneShowsItsCopyAndFollowsTheLanguage) {
    auto app = start(configWith("", R"(language="pt-br")").replace("home.xml", storagePath("home.xml")), Copies);
    ASSERT_TRUE(shows(*app, "test.HomeScene"));
    auto scene = as<HomeScene>(app->actualScene());
    // Two rewrites show here: ${home} becomes the configured link, so the address is
    // /start/x.html, and a target starting with # becomes an event link, event:help. The language
    // pt-br finds its text in the element pt_br.
    EXPECT_EQ(scene->title->htmlText(), R"(Bem-vindo <a href="/start/x.html">x</a> <a href='event:help'>?</a>)");
    EXPECT_EQ(scene->title->format().align, display::TextAlign::Center);
    ASSERT_TRUE(scene->childByName("made"));
    EXPECT_FALSE(scene->childByName("made")->visible());
    EXPECT_FALSE(scene->childByName("ghost"));

    // Sent to the scene, the event changes the scene's texts, but the application's own language
    // stays pt-br.
    scene->dispatchEvent(LanguageEvent(LanguageEvent::CHANGE_LANGUAGE, "en"));
    EXPECT_EQ(scene->title->htmlText(), "Welcome");
    EXPECT_EQ(scene->title->format().align, display::TextAlign::Left);
    EXPECT_EQ(app->language(), "pt-br");
    EXPECT_EQ(PageConfig::getCopy("test.Nothing", "title", "en"), "no copy text available");
    EXPECT_THAT(AppLogger::getInstance().levelButtons()[4]->label().toStdString(), testing::StartsWith("info "));
}

TEST_F(Framework, OnlyTheLastRequestDuringTheWayOutComesIn) {
    auto app = start(R"(<app startScene="test.HomeScene"/>)");
    ASSERT_TRUE(shows(*app, "test.HomeScene"));
    app->setScene("test.OtherScene");
    // The home scene is still on the stage while it slides out, so this request is turned down
    // with a log entry. The following one then replaces the request for the other scene, which
    // does not come in at all.
    app->setScene("test.HomeScene");
    app->setScene("test.ShopScene");
    EXPECT_EQ(app->actualScene()->getClassName(), "test.HomeScene");
    ASSERT_TRUE(shows(*app, "test.ShopScene"));
    EXPECT_EQ(app->numChildren(), 1); // the configuration keeps itself on the stage
    EXPECT_THAT(logged().join('|').toStdString(), HasSubstr("already on stage."));
}

TEST_F(Framework, AReloadBringsANewInstanceAndAPreventedRequestIsIgnored) {
    auto app = start(R"(<app startScene="test.HomeScene"/>)");
    ASSERT_TRUE(shows(*app, "test.HomeScene"));
    const auto first = app->actualScene();
    // SET_SCENE for the class already shown does nothing. After 30 frames the very same instance
    // is there, and the data sent along was not used.
    first->dispatchEvent(ApplicationEvent(ApplicationEvent::SET_SCENE, "test.HomeScene", "ignored"));
    advanceFrames(30);
    EXPECT_EQ(app->actualScene(), first);

    first->dispatchEvent(ApplicationEvent(ApplicationEvent::SET_OR_RELOAD_SCENE, "test.HomeScene", "fresh"));
    // A reload keeps the class name, so the change can be recognised by the instance alone.
    // Waiting for shows() right away could succeed with the old scene.
    ASSERT_TRUE(advanceUntil([&] { return app->actualScene() && app->actualScene() != first; }));
    const auto second = app->actualScene();
    EXPECT_EQ(second->data, Value("fresh"));
    ASSERT_TRUE(shows(*app, "test.HomeScene"));
    second->dispatchEvent(ApplicationEvent(ApplicationEvent::SET_OR_RELOAD_SCENE, "test.HomeScene"));
    ASSERT_TRUE(advanceUntil([&] { return app->actualScene() && app->actualScene() != second; }));
    EXPECT_EQ(app->actualScene()->data, Value("fresh")) << "a reload without data keeps the scene's own";

    ASSERT_TRUE(shows(*app, "test.HomeScene"));
    // The application listens to the same event and must respect preventDefault(). Sixty frames
    // leave enough time for a scene change that should not happen.
    app->on(ApplicationEvent::SET_SCENE, Owner::none(), [](ApplicationEvent& event) { event.preventDefault(); });
    app->actualScene()->dispatchEvent(ApplicationEvent(ApplicationEvent::SET_SCENE, "test.ShopScene"));
    advanceFrames(60);
    EXPECT_EQ(app->actualScene()->getClassName(), "test.HomeScene");
}

TEST_F(Framework, AnObjectThatLeftTheStageOnceDoesNotHoldUpTheScene) {
    auto app = start(R"(<app startScene="test.HomeScene"/>)");
    ASSERT_TRUE(shows(*app, "test.HomeScene"));
    auto scene = app->actualScene();
    auto panel = as<AppObject>(scene->childByName("panel"));
    // Taking the panel off the stage and putting it back is the case in which the end of its slide
    // might not be reported. The scene must still be able to leave, within five seconds.
    scene->removeChild(panel);
    scene->addChild(panel);
    app->setScene("test.OtherScene");
    ASSERT_TRUE(advanceUntil(
        [&] { return app->actualScene() && app->actualScene()->getClassName() == "test.OtherScene"; }, 5s));
}

TEST_F(Framework, ARemovedSceneIsForgottenAndANonSceneIsRefused) {
    auto app = start(R"(<app startScene="test.HomeScene"/>)");
    ASSERT_TRUE(shows(*app, "test.HomeScene"));
    auto scene = app->actualScene();
    // The scene first goes out, so the application forgets it some frames later. The reference
    // held above keeps the object alive, so that its parent can be checked after that.
    app->removeActualScene();
    ASSERT_TRUE(advanceUntil([&] { return !app->actualScene(); }));
    EXPECT_FALSE(scene->parent());

    // Both bad requests are logged with different texts and leave the application without a scene
    // but able to take the next valid request.
    app->setScene("test.NotAScene");
    EXPECT_FALSE(app->actualScene());
    app->setScene("test.Missing");
    EXPECT_THAT(logged().join('|').toStdString(), HasSubstr("Error on trying to open the class test.NotAScene"));
    EXPECT_THAT(logged().join('|').toStdString(), HasSubstr("was not found."));
    app->setScene("test.HomeScene");
    EXPECT_TRUE(shows(*app, "test.HomeScene"));
}

TEST_F(Framework, AModalPopUpRefusesAllOthers) {
    auto app = start(R"(<app startScene="test.HomeScene"/>)");
    ASSERT_TRUE(shows(*app, "test.HomeScene"));
    app->setPopup("test.Dialog");
    // Asking again for a pop-up class that is already open does not add a second one.
    app->setPopup("test.Dialog");
    EXPECT_EQ(AppPopupManager::POPUPS().size(), 1u);
    EXPECT_EQ(AppPopupManager::POPUPS()[0]->parent(), app.get());
    nativeStage().dispatchEvent(AppPopupEvent(AppPopupEvent::CLOSE_ALL_POPUPS));
    EXPECT_TRUE(AppPopupManager::POPUPS().empty());

    // A modal pop-up is a child of the native stage instead of the application. While it is open,
    // both a further dialog and a pop-up of another class are refused.
    app->setPopup("test.Dialog", true);
    ASSERT_EQ(AppPopupManager::POPUPS().size(), 1u);
    EXPECT_EQ(AppPopupManager::POPUPS()[0]->parent(), &nativeStage());
    app->setPopup("test.Dialog", false, true);
    app->setPopup("test.OtherScene");
    EXPECT_EQ(AppPopupManager::POPUPS().size(), 1u);
    // Closing a single pop-up needs that pop-up as the event's data; without it the constructor
    // throws, as the last line of this test checks. Closing them together needs no data.
    nativeStage().dispatchEvent(
        AppPopupEvent(AppPopupEvent::CLOSE_POPUP, {}, false, false, Value(Ref<Object>(AppPopupManager::POPUPS()[0]))));
    EXPECT_TRUE(AppPopupManager::POPUPS().empty());
    EXPECT_THROW(AppPopupEvent event(AppPopupEvent::CLOSE_POPUP), std::exception);
}

TEST_F(Framework, VariablesAreEscapedWhereTheyArePutIn) {
    auto app = start(R"(<app startScene="${start}">
        <configVariable variable="start" value="test.${scene}"/>
        <configVariable variable="scene" value="HomeScene"/>
        <configVariable variable="page" value="https://example.invalid/?a=1&amp;b=&lt;2&gt;"/>
        <appProperties><address>${page}</address></appProperties></app>)");
    ASSERT_TRUE(advanceUntil([&] { return bool(app->config()->configXML()); }));
    // The value reads as ?a=1&b=<2> once its attribute is parsed. Put unescaped into the address
    // element, the & and < would break the XML, so it is escaped on the way in and comes back
    // unchanged when that text is read.
    EXPECT_EQ(app->getApplicationProperty("address"), "https://example.invalid/?a=1&b=<2>");
    // The variable defined later resolves the earlier one's reference, not the other way round.
    EXPECT_EQ(app->config()->startScene(), "test.HomeScene");
    EXPECT_TRUE(shows(*app, "test.HomeScene"));
}

TEST_F(Framework, DataObjectsKeepTheirValuesAndTypes) {
    // Values are typed by their look: 12.5 becomes a number and true a boolean, while an empty
    // value stays an empty text. The name with a comma remains one key, which gives five members.
    const auto data = ApplicationConfig::dataObject(codec::XmlElement::parse(R"(<data>
        <variable name="empty" value=""/><variable name="quote" value="say &quot;hi&quot;"/>
        <variable name="n" value="12.5"/><variable name="flag" value="true"/><variable name="a,b" value="x"/></data>)"));
    EXPECT_EQ(data["empty"], Value(""));
    EXPECT_EQ(data["quote"], Value("say \"hi\""));
    EXPECT_EQ(data["n"], Value(12.5));
    EXPECT_EQ(data["flag"], Value(true));
    EXPECT_EQ(data["a,b"], Value("x"));
    EXPECT_EQ(data.members().size(), 5u);
}

TEST_F(Framework, AnUnknownStyleIsSkippedAndTheStartGoesOn) {
    auto app = start(R"(<app startScene="test.HomeScene">
        <skin name="round"><style name="radius" value="10"/><style name="colour" value="0xff0000"/>
            <style name="backgroundColor" value="0x336699"/></skin>
        <textFormat name="big"><style name="size" value="20"/><style name="sise" value="3"/></textFormat>
        <component type="no.such.Component"><style name="skin" value="${round}"/></component>
        <component type="nembrel.forms.Button"><style name="textformat" value="${big}"/></component>
    </app>)");
    ASSERT_TRUE(shows(*app, "test.HomeScene"));
    const QString log = logged().join('|');
    EXPECT_THAT(log.toStdString(), HasSubstr("colour"));
    EXPECT_THAT(log.toStdString(), HasSubstr("no.such.Component"));
    const auto skin = AppStyles::getSkinObject("${round}");
    ASSERT_TRUE(skin);
    // The radius of 10 is kept free on each side of the default box of 100 by 100, which leaves a
    // stretchable middle of 80 by 80. The style with the misspelt name in the same skin did not
    // prevent this.
    EXPECT_EQ(skin->scale9Grid(), QRectF(10, 10, 80, 80));
    // The button's entry is counted and the unknown component's is not.
    EXPECT_EQ(AppStyles::globalStyles().size(), 1u);
}

TEST_F(Framework, ASkinTakesEveryBoxSettingByName) {
    auto app = start(R"(<app startScene="test.HomeScene">
        <skin name="fade"><style name="drawGradient" value="true"/><style name="gradientColor1" value="0xff0000"/>
            <style name="gradientColor2" value="0x0000ff"/><style name="gradientFillType" value="linear"/></skin>
    </app>)");
    ASSERT_TRUE(shows(*app, "test.HomeScene"));
    // A rejected style name would be logged together with its skin, so the missing "fade" shows
    // that the four settings were accepted.
    EXPECT_THAT(logged().join('|').toStdString(), testing::Not(HasSubstr("fade")));
    const auto skin = AppStyles::getSkinObject("${fade}");
    ASSERT_TRUE(skin);
    nativeStage().addChild(skin);
    skin->setPosition(400, 300);
    advanceFrames(1);
    // A default box, 100 wide, from red at its left edge to blue at its right.
    EXPECT_THAT(colorAt({403, 350}), test::IsColor(0xFF0000, 12));
    EXPECT_THAT(colorAt({497, 350}), test::IsColor(0x0000FF, 12));
}

TEST_F(Framework, NamedObjectsRunTheirActions) {
    auto app = start(R"(<app startScene="test.HomeScene" debug="true">
        <go buttonName="toShop" scene="test.ShopScene"/>
        <nav menuName="Pages"><action buttonName="toOther" menuName="Other" scene="test.OtherScene"/></nav>
        <lang buttonName="english" event="nembrel.application.events.LanguageEvent.CHANGE_LANGUAGE">
            <argument value="en"/></lang>
        <messages><message id="hi"><pt_br>Olá</pt_br><en>Hi</en></message></messages>
    </app>)");
    ASSERT_TRUE(shows(*app, "test.HomeScene"));
    EXPECT_EQ(app->getSceneClassNameForButton("toShop"), "test.ShopScene");
    EXPECT_EQ(app->getMessage("hi"), "Olá");
    EXPECT_EQ(app->getMessage("hi", "en"), "Hi");
    // The bar is built here because the configuration has debug="true" and a nav element.
    ASSERT_TRUE(app->config()->quickNaviBar());

    QString language;
    nativeStage().on(LanguageEvent::CHANGE_LANGUAGE, Owner::none(),
                     [&](const LanguageEvent& event) { language = event.language; });
    // A plain sprite serves as the button, since the action is found by the name of the clicked
    // object. It needs a drawn area to be hit: 40 by 40 at (100, 100) covers the click at (120,
    // 120).
    auto button = app->actualScene()->addChild(make<display::VectorSprite>());
    Box(40, 40).draw(*button);
    button->setPosition(100, 100);
    button->setName("english");
    click(QPointF(120, 120));
    EXPECT_EQ(language, "en");
    // Renaming the same sprite is enough to change what a click does, so the name is looked up at
    // the time of the click.
    button->setName("toShop");
    click(QPointF(120, 120));
    EXPECT_TRUE(shows(*app, "test.ShopScene"));
}

TEST_F(Framework, AMenuOfTheQuickNavigationOpensAndClosesBesideIt) {
    auto app = start(R"(<app startScene="test.HomeScene" debug="true">
        <nav menuName="Pages"><action buttonName="toOther" menuName="Other" scene="test.OtherScene"/>
            <action buttonName="toShop" menuName="Shop" scene="test.ShopScene"/></nav>
    </app>)");
    ASSERT_TRUE(shows(*app, "test.HomeScene"));
    const auto& bar = app->config()->quickNaviBar();
    ASSERT_TRUE(bar);
    const auto pages = bar->childAt(0);
    // boundsIn(nullptr) gives the bounds in stage coordinates, which is what click() expects; the
    // child's own coordinates would miss it.
    click(pages->boundsIn(nullptr).center());
    auto list = as<display::Container>(bar->childByName("panel"));
    ASSERT_TRUE(list) << "the click that opens the list does not close it";
    ASSERT_EQ(list->numChildren(), 2);

    click(QPointF(400, 300));
    EXPECT_FALSE(bar->childByName("panel")) << "a click beside the list closes it";

    click(pages->boundsIn(nullptr).center());
    // The list was removed by the click beside it, so the reopened one has to be fetched again.
    list = as<display::Container>(bar->childByName("panel"));
    ASSERT_TRUE(list);
    // Index 1 is the second action of the menu, "Shop". Its click both closes the list and changes
    // the scene.
    click(list->childAt(1)->boundsIn(nullptr).center());
    EXPECT_FALSE(bar->childByName("panel"));
    EXPECT_TRUE(shows(*app, "test.ShopScene"));
}

TEST_F(Framework, TheQuickNavigationFollowsTheStagesSize) {
    const auto startWithBar = [&] {
        return start(R"(<app startScene="test.HomeScene" debug="true">
            <nav menuName="Pages"><action buttonName="toOther" menuName="Other" scene="test.OtherScene"/></nav>
        </app>)");
    };
    auto app = startWithBar();
    ASSERT_TRUE(shows(*app, "test.HomeScene"));
    ASSERT_TRUE(app->config()->quickNaviBar() && app->config()->quickNaviToggle());
    // The stage grows from 800 to 1000 after the bar was built. The bar has to be redrawn at the
    // full width, and the toggle moves to 990, 10 inside the right edge.
    resize(1000, 600);
    EXPECT_EQ(app->config()->quickNaviBar()->x(), 0);
    EXPECT_EQ(app->config()->quickNaviBar()->graphicsBounds().width(), 1000);
    EXPECT_EQ(app->config()->quickNaviToggle()->x(), 990);
}

TEST_F(Framework, OnATopAlignedStageTheQuickNavigationKeepsToTheWindowsEdges) {
    // Centred below the top edge, the content moves half the growth right, and the bar and toggle make up for it.
    nativeStage().setAlign("T");
    auto app = start(R"(<app startScene="test.HomeScene" debug="true">
        <nav menuName="Pages"><action buttonName="toOther" menuName="Other" scene="test.OtherScene"/></nav>
    </app>)");
    ASSERT_TRUE(shows(*app, "test.HomeScene"));
    const auto bar = app->config()->quickNaviBar();
    const auto toggle = app->config()->quickNaviToggle();
    ASSERT_TRUE(bar && toggle);
    resize(1000, 600);
    EXPECT_EQ(nativeStage().alignOffset(), QPointF(100, 0));
    // Of the 200 gained in width, half goes to the left of the content, so the bar starts at -100.
    // The toggle lands at 890 in the same coordinates.
    EXPECT_EQ(bar->x(), -100);
    EXPECT_EQ(toggle->x(), 1000 - 100 - 10);
    click(toggle);
    advanceFrames(30);
    EXPECT_TRUE(app->config()->isBarMinimized());
    // Sliding back in must end at the shifted left edge, -100; a fixed 0 would leave a gap of 100
    // in the window.
    click(toggle);
    advanceFrames(30);
    EXPECT_EQ(bar->x(), -100);
    nativeStage().setAlign("TL");
}

} // namespace
} // namespace lm::nembrel
