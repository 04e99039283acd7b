#include "foundation/globals/globals.h"
#include "model/config/config.h"
#include "model/events/web_events.h"
#include "model/model_harness.h"
#include "model/records/annotation.h"
#include "model/records/class_aliases.h"
#include "model/records/list_item.h"
#include "model/records/project_file.h"
#include "model/records/screen_data.h"
#include "model/records/tool_tip_properties.h"
#include "model/records/user.h"
#include "model/records/version_data.h"
#include "platform/codec/amf3.h"
#include "platform/display/quad.h"
#include "platform/display/texture/asset_manager.h"
#include "platform/runtime/files.h"
#include "services/lang/language.h"

namespace lm {
namespace {

using testing::UnorderedElementsAre;

struct Records : test::ModelHarness {
    static Ref<ModuleInfo> listModule(int fileTypeId, const QString& extension) {
        const auto module = moduleCatalog().modules.emplace_back(make<ModuleInfo>());
        module->fileTypeId = fileTypeId;
        module->extension = extension;
        return module;
    }

    static Ref<Author> author(int id) {
        const auto person = make<Author>();
        person->id = id;
        return person;
    }
};

TEST_F(Records, AModulesLibraryCannotLeaveItsFolder) {
    const auto module = make<ModuleInfo>();
    module->id = "org.optics";
    module->name = "Optics";
    module->version = "1.2";
    module->modulesBinaryBytes = "code";
    EXPECT_EQ(module->nativePath(), storagePath("modules/org.optics.lib"));
    Config::init();
    EXPECT_EQ(module->nativePath(), storagePath("modules/Optics-1.2.lib"));
    module->saveLocally();
    ASSERT_TRUE(waitUntil([&] { return module->isLocallyAvailable(); }));

    for (const QString& hostile : {QString("../x"), QString("..\\x"), QString("/x"), QString::fromLatin1("a\0b", 3)}) {
        module->id = module->version = hostile;
        EXPECT_EQ(module->nativePath() + module->nativeInstallPath(), "");
        EXPECT_FALSE(module->isLocallyAvailable());
    }
}

TEST_F(Records, AModuleWithoutAnIconGetsTheGeneralOneAsSoonAsThereIsOne) {
    const auto module = buildInModule();
    globals().assets = make<display::AssetManager>();
    EXPECT_EQ(module->texture(), nullptr);
    assets().addTexture("ostrelModule", display::Texture::fromColor(1, 1));
    EXPECT_EQ(module->texture(), assets().getTexture("ostrelModule"));
}

TEST_F(Records, AScreenIsMadeAnewWithItsProperties) {
    const auto screen = ScreenData::TOU();
    EXPECT_FALSE(screen->hasDefaultBackground());
    EXPECT_THROW(screen->getScreen(), Error);
    screen->screenClass = [] { return make<display::Quad>(1, 1); };
    screen->screenProperties = Value::map({{"x", 5}});
    EXPECT_EQ(ScreenData::TOU()->getScreen()->x(), 5);
}

TEST_F(Records, ListEntriesBecomeFilesWithTheirAddresses) {
    listModule(3, "opt");
    const auto project = ProjectFile::parse(
        json(R"({"id":"9","module_id":3,"name":"Lens","file_hash":"ab","is_template":1,"creation_date":"86400"})"),
        "https://files/", "https://thumbs/{hash}/{hash}.jpg");
    EXPECT_TRUE(project->isExistentFile() && project->isTemplate);
    EXPECT_EQ(project->extension(), "opt");
    EXPECT_EQ(project->fileURL, "https://files/ab");
    EXPECT_EQ(project->thumbPath, "https://thumbs/ab/ab.jpg");
    EXPECT_EQ(project->creationDate()->date().toSecsSinceEpoch(), 86400);
    EXPECT_EQ(project->modificationDateString(), Clock::date().toString("dd/MM/yyyy"));

    const auto image = ImageInfo::parse(json(R"({"creator_id":8,"image_hash":"cd"})"), "https://images/", "");
    EXPECT_EQ(image->fileURL, "https://images/cd");
    EXPECT_EQ(image->fileTypeId, 8);
    EXPECT_TRUE(image->extension().isNull());
}

TEST_F(Records, OnlyAForeignFileThatIsNotEditableRefusesSaving) {
    User::setUserProfile(json(R"({"user_id":4})"));
    const std::tuple<int, bool, bool, bool> cases[] = {
        {0, false, true, true}, {4, false, true, true}, {5, true, false, true}, {5, false, false, false}};
    for (const auto& [authorId, isEditable, isOwner, allowsSaving] : cases) {
        const auto project = make<ProjectFile>();
        project->setAuthor(author(authorId));
        project->setAuthor(author(99));
        project->isEditable = isEditable;
        EXPECT_EQ(project->loggedUserIsOwner(), isOwner) << authorId;
        EXPECT_EQ(project->allowSaving(), allowsSaving) << authorId;
    }
}

TEST_F(Records, ACloneSharesNothingAndKeepsTheFirstAndLatestModifier) {
    moduleCatalog().running = listModule(3, "opt");
    const auto project = make<ProjectFile>();
    project->id = 12;
    project->isTemplate = true;
    project->serialized = make<SerializedObject>();
    project->serialized->data = "state";
    for (const int id : {1, 2, 3, 4})
        project->addModifier(author(id));
    moduleCatalog().running = listModule(5, "other");

    const auto copy = project->clone();

    EXPECT_EQ(copy->id, -10);
    EXPECT_FALSE(copy->isTemplate);
    EXPECT_EQ(copy->originId, 3u);
    EXPECT_EQ(copy->extension(), "opt");
    EXPECT_NE(copy->serialized, project->serialized);
    EXPECT_EQ(copy->serialized->data, "state");
    EXPECT_EQ(copy->author()->id, 1);
    ASSERT_EQ(copy->modifiers->size(), 2u);
    EXPECT_EQ(copy->modifiers->front()->id, 2);
    EXPECT_EQ(copy->lastModifier()->id, 4);
}

TEST_F(Records, TheStoredFormOfAProjectHasItsFixedMembers) {
    const auto project = make<ProjectFile>();
    project->modifiers.emplace();
    const QByteArray bytes = codec::encodeAmf3(project);
    restart();

    const Value stored = codec::decodeAmf3(bytes);

    QStringList names;
    for (const auto& [name, value] : stored.members())
        names << name;
    EXPECT_EQ(stored.asMap()->alias, "ProjectInfo");
    EXPECT_THAT(names,
                UnorderedElementsAre("name", "description", "localFilePath", "nativePath", "extension", "creationDate",
                                     "modificationDate", "data", "id", "fileTypeId", "fileHash", "fileURL", "thumbPath",
                                     "jpgThumb", "editModus", "isSelectedInEditMode", "isLocalFile", "author",
                                     "modifiers", "version", "serialized", "isTemplate", "saveAsEditableProject",
                                     "isEditable", "originId", "cameraSettings", "fileInfo1", "fileInfo2"));
    EXPECT_EQ(stored["fileHash"].kind(), Value::Kind::Null);
    EXPECT_EQ(stored["modifiers"].asList()->elementAlias, "Author");
}

TEST_F(Records, AnAnimationBelongsToThePlayerAndItsCloneIsNew) {
    listModule(6, "lpl");
    const auto animation = make<AnimationFile>();
    animation->isTemplate = true;
    animation->creatorId = "optics";
    const auto copy = as<AnimationFile>(animation->clone());
    EXPECT_EQ(copy->id, 0);
    EXPECT_EQ(copy->fileTypeId, 6);
    EXPECT_EQ(copy->creatorId, "optics");
}

TEST_F(Records, ATemplatesMissingThumbnailIsExtractedBesideIt) {
    modelHooks().loadLocalProject = [](const QString&, const Callback<Ref<ProjectFile>>& onLoaded) {
        const auto project = make<ProjectFile>();
        project->jpgThumb = "picture";
        onLoaded(project);
    };
    runtime::writeFile(storagePath("t.opt/lens.opt"), "x");
    const QString thumbnail = storagePath("t.opt/lens.jpg");

    const auto file = make<TemplateFile>(*listModule(3, "opt"), "Lens", "", storagePath("t.opt/lens.opt"));

    ASSERT_TRUE(waitUntil([&] { return runtime::exists(thumbnail); }));
    EXPECT_EQ(runtime::readFile(thumbnail), "picture");
    EXPECT_EQ(QUrl(file->thumbPath).toLocalFile(), thumbnail);
    EXPECT_EQ(file->clone()->id, -10);
}

TEST_F(Records, AnAuthorFallsBackToTheOrganization) {
    Organization::setName("District");
    User::setUserProfile(json(R"({"user_id":4,"first_name":"Ada","middle_name":"","last_name":"King"})"));
    const auto project = make<ProjectFile>();
    project->setAuthor(author(1));
    project->setLoggedUserAsAuthor();
    EXPECT_EQ(project->author()->id, 4);
    EXPECT_EQ(project->author()->clone()->fullName(), "Ada King");
    EXPECT_EQ(project->author()->institute(), "District");
}

TEST_F(Records, ANewNoteIsEmptyAndUntitledAndOnlyStorageKeepsItsRelativePlace) {
    globals().uiScale = 0.5;
    Language::load();
    User::getInstance().setLanguageByAbbreviation("de");
    const auto note = make<Annotation>();
    EXPECT_EQ(note->title, "Ohne Titel");
    EXPECT_TRUE(note->isEmpty() && !note->hasTitle());

    note->posX = 0.25;
    EXPECT_EQ(note->clone()->width, 220);
    EXPECT_FALSE(isSet(note->clone()->posX));
    EXPECT_EQ(codec::deepClone(note).asObject<Annotation>()->posX, 0.25);
}

TEST(ToolTipProperties, SplitsATextIntoLabelAndSpeech) {
    const std::array<const char*, 3> cases[] = {
        {" Save ", "Save", "Save"},
        {"Save @speak(en:Save it)", "Save", "@speak(en:Save it)"},
        {"@SPEAK(en:a)Save@speak(de:b) (Ctrl+S)", "Save (Ctrl+S)", "@SPEAK(en:a) @speak(de:b)"},
    };
    for (const auto& [text, label, speech] : cases) {
        ToolTipProperties properties;
        properties.setTooltip(text);
        properties.setTooltip("");
        EXPECT_EQ(properties.tooltipLabel(), label);
        EXPECT_EQ(properties.tooltipSpeech(), speech);
        EXPECT_EQ(properties.clone()->tooltipLabel(), "");
    }
}

TEST(ListItem, VisibilityNeedsDataAndSelectionAsksIt) {
    struct Element : Object, ISelectable {
        bool isSelected() const override { return true; }
    };
    const auto item = make<ListItem>("row");
    item->setIsVisible(true);
    EXPECT_FALSE(item->isVisible() || item->isSelected());
    item->data = make<Element>();
    item->setIsVisible(true);
    EXPECT_TRUE(item->clone()->isVisible() && item->isSelected());
}

TEST(WebviewEvent, StaysPreventedUntilItIsReset) {
    const auto view = make<EventDispatcher>();
    view->once(WebviewEvent::WEBVIEW_WILL_FREEZE, view, [](WebviewEvent& event) { event.preventDefault(); });
    WebviewEvent event(WebviewEvent::WEBVIEW_WILL_FREEZE, view);
    EXPECT_FALSE(view->dispatchEvent(event) || view->dispatchEvent(event));
    event.reset();
    EXPECT_TRUE(view->dispatchEvent(event));
    EXPECT_EQ(event.data(), view.get());
}

TEST(Versions, AreParsedPrintedAndComparedToALevel) {
    const auto parsed = [](const char* text) {
        const auto version = make<VersionData>("old", 9, 9, 9, "old");
        version->parse(text);
        return version;
    };
    for (const auto& [text, printed] :
         {std::pair{"model: 3.1.4-rc-1", "model:3.1.4-rc-1"}, {"7", "7"}, {"1.", "1.0"}, {"1x.2e3-beta", "1.2-beta"}})
        EXPECT_EQ(parsed(text)->toString(), printed);

    const std::tuple<const char*, const char*, int, int> cases[] = {
        {"2", "1.9", 0, 1},        {"1.2", "1.10", 0, 0},        {"1.2", "1.10", 1, -2},       {"1.2.3", "1.2.4", 1, 0},
        {"1.2.3", "1.2.4", 2, -3}, {"1.2.3-a", "1.2.3-b", 2, 0}, {"1.2.3-a", "1.2.3-b", 3, 9}, {"1", "1.5.5-a", 3, 0}};
    for (const auto& [first, second, level, expected] : cases)
        EXPECT_EQ(parsed(first)->compare(*parsed(second), level), expected) << first << ' ' << second;
}

TEST(Versions, AStateFindsTheVersionRangeThatItLiesIn) {
    const auto state = make<SerializedObject>();
    for (const auto& [version, index] :
         {std::pair{"1.6.3", 1}, {"1.5", 1}, {"1.4.999", 0}, {"2.1.0", 2}, {"0.9.0", 2}}) {
        state->version = version;
        EXPECT_EQ(state->matchVersion({"1.0.0", "1.5.0", "2.0.0"}), index) << version;
    }
    state->version = "1.5.892";
    EXPECT_EQ(state->numVersion(), 1'005'892);
    EXPECT_EQ(state->matchVersion({}), -1);
}

} // namespace
} // namespace lm
