/*
 * Feeds JSON through the static setters of the one shared user record and reads the result back
 * from that same instance. The fixture loads the languages before a test body runs, because the
 * language cases look them up by abbreviation. State built up by one call is meant to meet the
 * next call, so the order of the statements within a test matters.
 */
#include "model/records/user.h"

#include "foundation/globals/session.h"
#include "foundation/util/format_util.h"
#include "model/config/config.h"
#include "model/model_harness.h"
#include "platform/runtime/device.h"
#include "services/lang/language.h"
#include "services/lang/message.h"
#include "services/lang/term.h"

namespace lm {
namespace {

using testing::ElementsAre;

struct Users : test::ModelHarness {
    Users() { Language::load(); }
    static User& user() { return User::getInstance(); }
};

TEST_F(Users, AProfileFillsTheRecordAndALegacyObjectLeavesRolesAndToken) {
    Path::setDomainServices("https://host");
    User::setUserProfile(
        json(R"({"user_id":"4","first_name":"Ada","middle_name":"","last_name":"King","user_name":"ada",
        "registered":"1","hash":"h","apiToken":"t","language_id":2,"permissions":{"canEditEmail":0,"canFly":false},
        "roles":[{"display_name":"Teacher"},{"display_name":"BRANNIX admin"}]})"));
    EXPECT_EQ(user().displayName(), "Ada King");
    EXPECT_EQ(user().roleName(), "Teacher : BRANNIX admin");
    EXPECT_EQ(user().avatar(), "https://host/api/users/h/avatar");
    // canEditName is absent from the JSON, so a permission that is not sent counts as granted.
    EXPECT_TRUE(user().registered() && user().isBrannixUser() && user().permissions()->canEditName);
    EXPECT_EQ(user().language(), nullptr);

    // This object has no roles, token or permissions, so the values read afterwards are those the
    // profile left. Its first name is blank and it has no last name, so the display name falls
    // back to the matriculation, 77.
    User::setUser(
        json(R"({"id":4,"first_name":" ","matriculation":"77","sessionId":"s","language":{"abreviation":"de"}})"));
    EXPECT_EQ(user().displayName(), "77");
    EXPECT_EQ(user().language()->abbreviation, "de");
    EXPECT_EQ(session().apiToken, "t");
    EXPECT_TRUE(user().isLoggedIn() && user().isBrannixUser());
    EXPECT_FALSE(user().permissions()->canEditEmail);
}

TEST_F(Users, AnotherUserDoesNotInheritTheAcceptanceOfTheLegalDocuments) {
    const Value accepted =
        json(R"({"privacy_policy":{"hasAcceptedPrivacyPolicy":true},"tou_platform":{"hasAcceptedPlatformTOU":1}})");
    EXPECT_FALSE(user().isValidUser());
    // The literals carry both user_id and id so that one text serves either setter. The first
    // round ends with user 2, which makes user 1 a real change again in the second.
    for (const auto logIn : {User::setUserProfile, User::setUser}) {
        logIn(json(R"({"user_id":1,"id":1})"));
        User::setLegalInfos(accepted);
        EXPECT_TRUE(logIn(json(R"({"user_id":1,"id":1})")).isValidUser());
        EXPECT_FALSE(logIn(json(R"({"user_id":2,"id":2})")).isValidUser());
    }
}

TEST_F(Users, OnlyTheLastTypedLoginIdentifies) {
    user().storeLoginInfos("ada", "secret");
    EXPECT_TRUE(user().identify("ada", "secret"));
    // password() does not return the typed text, so handing it back to identify() must fail.
    EXPECT_FALSE(user().identify("eve", "secret") || user().identify("ada", user().password()));
    user().storeLoginInfos("ada", "");
    EXPECT_FALSE(user().hasLoginInfos() || user().identify("ada", ""));
}

TEST_F(Users, TheSystemLanguageSetsTextsAndNumbersAndIsRemembered) {
    runtime::device().language = "pt";
    QString heard;
    // The term is read inside the handler, which proves that the texts are already switched when
    // the event goes out.
    user().on(LanguageEvent::LANGUAGE_CHANGED, Owner::none(), [&] { heard = term("WITHOUT_TITLE"); });

    user().setLanguageByAbbreviation(Language::getSystemLanguageAbbreviation());

    EXPECT_EQ(heard, "Sem título");
    EXPECT_EQ(NumberUtil::formatNumber(1234.5), "1234,50");
    restart();
    Config::init();
    EXPECT_EQ(Config::LANGUAGE()->abbreviation, "pt-br");
    EXPECT_EQ(Config::TERMS()["WITHOUT_TITLE"].toString(), "Sem título");
}

TEST_F(Users, AnUnknownTagFallsBackOnlyWhileThereIsNoLanguage) {
    runtime::device().language = "fi";
    user().setLanguageByAbbreviation("xx");
    EXPECT_EQ(user().language()->abbreviation, "en");
    user().setLanguageByAbbreviation("es");
    user().setLanguageByAbbreviation("xx");
    EXPECT_EQ(user().language()->abbreviation, "es");
}

TEST_F(Users, TheServiceHearsOfARealChangeAndItsRefusalLeavesTheChoice) {
    Callback<> fail;
    modelHooks().postLanguageChange = {Owner::none(), [&](const Ref<Language>& language, const Callback<>& onError) {
                                           asked << language->abbreviation;
                                           fail = onError;
                                       }};
    // Chosen before the profile arrives, "de" is not reported. Repeating it afterwards is no
    // change, so "es" is the one request the hook sees.
    user().setLanguageByAbbreviation("de");
    User::setUserProfile(json(R"({"hash":"h"})"));
    user().setLanguageByAbbreviation("de");
    user().setLanguageByAbbreviation("es");
    fail();

    EXPECT_THAT(asked, ElementsAre("es", "alert " + Message::COULD_NOT_LOAD_LANGUAGES()));
    EXPECT_EQ(user().language()->abbreviation, "es");
}

} // namespace
} // namespace lm
