/*
 * Takes the current and the legacy commands through whole sequences against a local service that
 * remembers what it was sent: logging in, changing, storing, listing, fetching, deleting and
 * logging out. The order within a test matters, as a login opens the session that later commands
 * need and a listing gives the addresses to fetch from. Results are caught by keep in the
 * fixture's fields or a local variable, while run returns the notes of the handlers.
 */
#include "foundation/globals/path.h"
#include "platform/runtime/files.h"
#include "support/local_service.h"
#include "webapi/current/download_commands.h"
#include "webapi/current/file_commands.h"
#include "webapi/current/legal_commands.h"
#include "webapi/legacy/file_commands.h"
#include "webapi/legacy/session_commands.h"
#include "webapi/web_fixture.h"

namespace lm::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

struct RealService : WebFixture {
    RealService() {
        Path::setDomainServices(service.url());
        // The listings and searches below ask for this same type.
        image->fileTypeId = 7;
        image->setName("Eisen \"Fe\"");
        // The length is given because the third byte is zero, where a plain C string would end.
        image->imageData = QByteArray("\xFF\xD8\0picture", 10);
        image->thumbData = "thumb";
    }
    QStringList logIn(const QString& password = LocalService::Password) {
        return run(make<CMDUserLogin>(LocalService::User, password, done, failed));
    }

    LocalService service;
    // The one shared user, so what a login command changes can be read here directly.
    User& user = User::getInstance();
    Ref<ImageInfo> image = make<ImageInfo>();
    ImageInfos images;
    QByteArray bytes;
};

TEST_F(RealService, ALoginLeadsThroughTheLegalDocumentsAndALogoutEndsIt) {
    user.setLanguageByAbbreviation("de");
    EXPECT_THAT(logIn("guess"), ElementsAre("Benutzername oder Passwort ist falsch."));
    EXPECT_THAT(logIn(), ElementsAre("done"));
    EXPECT_EQ(user.fullName(), "Ada Lovelace");
    EXPECT_EQ(Organization::NAME(), "Hilltop School");
    EXPECT_TRUE(user.identify(LocalService::User, LocalService::Password));
    // The login worked, but the user does not count as valid before both documents are accepted,
    // and without automatic login the password is not kept.
    EXPECT_EQ(Config::PASSWORD(), "");
    EXPECT_FALSE(user.isValidUser());

    EXPECT_THAT(run(make<CMDDownloadTermsOfUse>(done, failed)), ElementsAre("done"));
    EXPECT_THAT(runtime::readFile(storagePath("docs/de/terms-of-use.html")).toStdString(), HasSubstr("Mustertext"));
    run(make<CMDAcceptTermsOfUse>(done, failed));
    run(make<CMDAcceptPrivacyPolicy>(done, failed));
    Config::setAutoLogin(true);
    // Only this second login is checked for the accepted documents and the stored password.
    logIn();
    EXPECT_TRUE(user.isValidUser());
    EXPECT_EQ(Config::PASSWORD(), LocalService::Password);

    // Made while the session still exists but run after the logout, so it must not succeed with
    // what it knew before.
    const auto madeBeforeLogout = make<CMDGetUserPermissions>(done, failed);
    run(make<CMDUserLogout>());
    EXPECT_EQ(user.apiToken(), "");
    EXPECT_THAT(run(madeBeforeLogout), ElementsAre(testing::Ne("done")));
}

TEST_F(RealService, FormsReportTheirFieldsAndTakeEffect) {
    logIn();
    ErrorData error;
    // The confirmation is left empty, and the refusal names the field it belongs to.
    run(make<CMDUpdateUserPassword>(PasswordSettings{user.hash(), LocalService::Password, "new", ""}, done,
                                    keep(error)));
    EXPECT_EQ(error.messages()["confirm_password"].toString(), "The passwords do not match.");
    // The new password matches its confirmation only without the spaces around it; the login with
    // "new" shows that it was stored that way.
    run(make<CMDUpdateUserPassword>(PasswordSettings{user.hash(), LocalService::Password, " new ", "new"}, done,
                                    nullptr));
    EXPECT_THAT(logIn("new"), ElementsAre("done"));

    ProfileSettings profile{user.hash(), "Augusta", "Ada", "King", "ada", "ada@example.org", user.languageId()};
    profile.photo = QImage(8, 8, QImage::Format_RGB32);
    profile.photo.fill(Qt::red);
    EXPECT_THAT(run(make<CMDUpdateUserProfile>(profile, done, nullptr)), ElementsAre("done"));
    EXPECT_EQ(user.fullName(), "Augusta Ada King");
    run(make<CMDGetBinary>(user.avatar(), keep(bytes), failed));
    EXPECT_EQ(QImage::fromData(bytes).size(), QSize(8, 8));
}

TEST_F(RealService, AnImageIsStoredListedFetchedAndDeleted) {
    logIn();
    EXPECT_THAT(run(make<CMDSaveImage>(*image, done, failed)), ElementsAre("done"));
    // The search is in lower case and the name begins with "Eisen", so case must not matter.
    run(make<CMDGetImages>("eisen", 7, "DESC", Pagination(), keep(images), failed));
    ASSERT_THAT(images, SizeIs(1));
    EXPECT_EQ(images[0]->name(), image->name());
    run(make<CMDGetBinary>(images[0]->fileURL, keep(bytes), failed));
    EXPECT_EQ(bytes, image->imageData);

    EXPECT_THAT(run(make<CMDDeleteFiles>(LMFiles{images[0]}, done, failed)), ElementsAre("done"));
    // The list still holds the image from before, so it can only become empty if the service's
    // answer is really delivered.
    run(make<CMDGetImages>("", 7, "DESC", Pagination(), keep(images), failed));
    EXPECT_THAT(images, IsEmpty());
}

TEST_F(RealService, TheSameGoesThroughTheLegacyService) {
    // There is no session yet, so the first attempt is refused.
    EXPECT_THAT(run(make<WSCMDSaveImage>(*image, done, failed)),
                ElementsAre("Your session has ended. Please log in again."));
    EXPECT_THAT(run(make<WSCMDLogin>(LocalService::User, LocalService::Password, done, failed)), ElementsAre("done"));
    EXPECT_THAT(run(make<WSCMDSaveImage>(*image, done, failed)), ElementsAre("done"));
    run(make<WSCMDSearchImageFiles>(7, "Fe", "ASC", keep(images), failed));
    ASSERT_THAT(images, SizeIs(1));
    run(make<WSCMDLoadBinary>(images[0]->thumbPath, keep(bytes), failed));
    EXPECT_EQ(bytes, "thumb");

    EXPECT_THAT(run(make<WSCMDDeleteFiles>(LMFiles{images[0]}, done, failed)), ElementsAre("done"));
    run(make<WSCMDLogout>());
    EXPECT_THAT(run(make<WSCMDGetImages>(7, "ASC", done, failed)), ElementsAre(testing::Ne("done")));
}

} // namespace
} // namespace lm::test
