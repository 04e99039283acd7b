/*
 * Tests both ends of pairing by a four-digit id: the connector panel, where the id is typed, and
 * the modal that shows an id to be typed elsewhere. The fixture stands in for the remote service
 * by listening on the NotificationCenter, where it records connect requests and cancels and keeps
 * the callback through which an id is answered. Tests then play the service's part by dispatching
 * success or error events. Most checks depend on time, so the advances are chosen to fall just
 * before or just after a deadline.
 */
#include "controls/buttons/icon_buttons.h"
#include "controls/buttons/lm_button.h"
#include "controls/buttons/text_button.h"
#include "drawing/remote/remote_connection_id_modal.h"
#include "drawing/remote/remote_connector_panel.h"
#include "foundation/designpatterns/notification_center.h"
#include "input/keyboard/ui_keyboard.h"
#include "platform/display/text/text_field.h"
#include "services/lang/language.h"
#include "services/lang/message.h"
#include "support/themed_harness.h"

namespace lm {
namespace {

using namespace testing;

class RemotePanels : public test::ThemedHarness {
protected:
    // Each request is kept with the clock's reading at its arrival, so a test can check when it
    // was sent and not merely that it was there at the next look.
    std::vector<std::pair<QString, double>> connectRequests;
    int cancels = 0;
    // Empty until a modal asks for an id. Calling it plays the service's answer, so a modal must
    // be shown first.
    Callback<QString> answerId;

    void SetUp() override {
        Language::load();
        Language::forAbbreviation("en")->activate();
        // The listeners have to be in place before a panel opens, because the modal asks for its
        // id when it is shown and a later listener would miss it.
        NotificationCenter::addEventListener(
            NotificationCenter::RC_CONNECT_WITH_ID, Owner::none(), [this](NotificationEvent& event) {
                connectRequests.emplace_back(*event.data<QString>(), Clock::now().count());
            });
        NotificationCenter::addEventListener(NotificationCenter::RC_CANCEL, Owner::none(), [this] { ++cancels; });
        NotificationCenter::addEventListener(
            NotificationCenter::RC_GENERATE_CONNECTION_ID, Owner::none(),
            [this](NotificationEvent& event) { answerId = *event.data<Callback<QString>>(); });
    }

    Ref<RemoteConnectorPanel> openConnector() {
        const auto panel = RemoteConnectorPanel::show();
        advance(500ms);
        return panel;
    }

    // Looks the key up by its command and clicks its centre on the stage, so the press goes
    // through real touch handling. Digits are commands too, just like "delete" and "clear".
    void pressKey(RemoteConnectorPanel& panel, const QString& command) {
        click(centreOf(*panel.keyboard().getKeyByCommand(command)));
        advanceFrames(1);
    }

    void enter(RemoteConnectorPanel& panel, const QString& digits) {
        for (const QChar digit : digits)
            pressKey(panel, digit);
    }

    static bool keyEnabled(RemoteConnectorPanel& panel, const QString& command) {
        return panel.keyboard().getKeyByCommand(command)->isEnabled();
    }
};

TEST_F(RemotePanels, FiveDigitsKeepFourAndConnectWantsExactlyFour) {
    const auto panel = openConnector();
    EXPECT_FALSE(keyEnabled(*panel, "delete"));
    EXPECT_FALSE(keyEnabled(*panel, "clear"));
    EXPECT_FALSE(panel->connectButton().isEnabled());

    pressKey(*panel, "1");
    EXPECT_TRUE(keyEnabled(*panel, "delete"));
    EXPECT_TRUE(keyEnabled(*panel, "clear"));
    // With the "1" already there, 2, 3 and 4 fill the id and the 5 is dropped. It does not push
    // out an earlier digit.
    enter(*panel, "2345");
    EXPECT_EQ(panel->enteredText(), "1234");
    EXPECT_TRUE(panel->connectButton().isEnabled());

    pressKey(*panel, "delete");
    EXPECT_EQ(panel->enteredText(), "123");
    EXPECT_FALSE(panel->connectButton().isEnabled());
    pressKey(*panel, "clear");
    EXPECT_EQ(panel->enteredText(), "");
    EXPECT_FALSE(keyEnabled(*panel, "delete"));
    EXPECT_FALSE(keyEnabled(*panel, "clear"));
}

TEST_F(RemotePanels, OnlyTypedDigitsEnterTheId) {
    const auto panel = openConnector();
    // Letters, the hyphen, the space and the point are skipped one by one: 4, 7, 2 and 0 remain,
    // in the order typed.
    type("4a-7 .20");
    EXPECT_EQ(panel->enteredText(), "4720");
}

TEST_F(RemotePanels, ConnectAsksAfterHalfASecondAndGivesUpTenSecondsLater) {
    const auto panel = openConnector();
    enter(*panel, "4207");
    const double pressed = Clock::now().count();
    click(panel->connectButton());
    advance(400ms);
    EXPECT_THAT(connectRequests, IsEmpty());
    EXPECT_TRUE(panel->isWaiting());
    // 400 ms and 110 ms make 510, just past the half second. The recorded time then shows that the
    // request left at 500 and not at the moment of this look.
    advance(110ms);
    ASSERT_THAT(connectRequests, SizeIs(1));
    EXPECT_EQ(connectRequests[0].first, "4207");
    EXPECT_NEAR(connectRequests[0].second - pressed, 500, 1);

    // The ten seconds count from the request, not from the click: 510 and 9900 make 10410 ms,
    // short of the end at 10500, and the next 200 ms pass it.
    advance(9900ms);
    EXPECT_EQ(panel->heading().text(), Message::INSERT_REMOTE_CONNECTION_ID());
    advance(200ms);
    EXPECT_EQ(panel->heading().text(), Message::REMOTE_CONNECTION_ERROR());
    EXPECT_EQ(panel->heading().color(), 0x990000u);
    // The waiting state outlasts the error heading by a short moment, so it is read only after
    // this pause. The digits stay for another try.
    advance(300ms);
    EXPECT_FALSE(panel->isWaiting());
    EXPECT_EQ(panel->enteredText(), "4207");
    saveShot("remote-connector-error-en");
}

TEST_F(RemotePanels, AnAnswerEndsTheWaitAndAnotherAttemptWaitsItsOwnTenSeconds) {
    const auto panel = openConnector();
    enter(*panel, "1111");
    click(panel->connectButton());
    advance(3000ms);
    NotificationCenter::dispatchEvent({}, NotificationCenter::RC_ON_CONNECTION_ERROR, 2);
    // Eleven seconds after the click, the first attempt's time-out would have come. Had the answer
    // not stopped it, the heading would now show the general error in place of the wrong id.
    advance(8000ms);
    EXPECT_EQ(panel->heading().text(), Message::REMOTE_CONNECTION_WRONG_ID());

    click(panel->connectButton());
    // The second attempt has its own end at about 10500 ms after this click: still waiting at
    // 9000, given up by 10700. The old heading stays until then.
    advance(9000ms);
    EXPECT_TRUE(panel->isWaiting());
    EXPECT_EQ(panel->heading().text(), Message::REMOTE_CONNECTION_WRONG_ID());
    advance(1700ms);
    EXPECT_FALSE(panel->isWaiting());
    EXPECT_EQ(panel->heading().text(), Message::REMOTE_CONNECTION_ERROR());

    // Another code leaves the heading as it was.
    click(panel->connectButton());
    // Past the half second, so the request is already out when the answer comes.
    advance(600ms);
    NotificationCenter::dispatchEvent({}, NotificationCenter::RC_ON_CONNECTION_ERROR, 4);
    advance(300ms);
    EXPECT_FALSE(panel->isWaiting());
    EXPECT_EQ(panel->heading().text(), Message::REMOTE_CONNECTION_ERROR());
}

TEST_F(RemotePanels, CancelStopsTheRequestAndItsTimeOut) {
    const auto panel = openConnector();
    enter(*panel, "9876");
    click(panel->connectButton());
    // Cancelled before the half second is over, so the request must not be sent at all. The eleven
    // seconds below also cover the time-out that would have followed it.
    advance(200ms);
    click(panel->closeButton());
    EXPECT_EQ(cancels, 1);
    advance(500ms);
    EXPECT_TRUE(panel->isDisposed());
    EXPECT_EQ(panel->parent(), nullptr);
    advance(11s);
    EXPECT_THAT(connectRequests, IsEmpty());
}

TEST_F(RemotePanels, SuccessClosesTheConnectorAndNothingOfItListensAfterwards) {
    const auto panel = openConnector();
    enter(*panel, "5555");
    click(panel->connectButton());
    advance(600ms);
    NotificationCenter::dispatchEvent({}, NotificationCenter::RC_ON_CONNECTION_SUCCESS);
    advance(450ms);
    EXPECT_TRUE(panel->isDisposed());
    // Both this error and the time-out come after the panel is disposed. A listener or timer left
    // behind would change the heading, which the kept reference still lets the test read.
    NotificationCenter::dispatchEvent({}, NotificationCenter::RC_ON_CONNECTION_ERROR, 1);
    advance(11s);
    EXPECT_EQ(panel->heading().text(), Message::INSERT_REMOTE_CONNECTION_ID());
}

TEST_F(RemotePanels, TheConnectorOpensOnlyThroughShow) {
    EXPECT_THAT([] { make<RemoteConnectorPanel>(); },
                ThrowsMessage<Error>(StrEq("Please use RemoteConnectorPanel.show() to open the modal!")));
}

TEST_F(RemotePanels, TheIdSettlesOnTheAnswerDigitByDigit) {
    struct Case {
        QString answer;
        QString shown;
    };
    // An answer is shown as four digits: a missing place becomes 0 and so does a character that is
    // no digit. "42" gives 4200, while "7x9" gives 7, 0, 9 and then 0 for the missing place.
    for (const Case& each : {Case{"0420", "0420"}, Case{"42", "4200"}, Case{"7x9", "7090"}}) {
        const auto modal = show(make<RemoteConnectionIdModal>());
        ASSERT_TRUE(answerId);
        EXPECT_LT(modal->id.toInt(), 9999);
        advance(1500ms);
        // Without an answer the digits do not settle, however long the modal has been open.
        EXPECT_FALSE(modal->hasSettled());
        answerId(each.answer);
        // The id keeps the answer as it came, even "7x9". Only the shown digits are filled up.
        EXPECT_EQ(modal->id, each.answer);
        ASSERT_TRUE(advanceUntil([&] { return modal->hasSettled(); }));
        EXPECT_EQ(modal->shownDigits(), each.shown);
        advance(3s);
        EXPECT_EQ(modal->shownDigits(), each.shown) << "settled digits stay";
        modal->closeAnimated();
        advance(500ms);
        EXPECT_TRUE(modal->isDisposed());
    }
}

TEST_F(RemotePanels, CancelOnTheIdAsksOnceAndSuccessCloses) {
    const auto modal = show(make<RemoteConnectionIdModal>());
    advance(500ms);
    click(modal->cancelButton());
    // The second click goes to the place where the button is, and the count must stay at one.
    click(centreOf(modal->cancelButton()));
    EXPECT_EQ(cancels, 1);
    advance(1s);
    EXPECT_FALSE(modal->isDisposed()) << "its opener closes it";
    NotificationCenter::dispatchEvent({}, NotificationCenter::RC_ON_CONNECTION_SUCCESS);
    advance(500ms);
    EXPECT_TRUE(modal->isDisposed());
}

// Runs the same pictures once for each language code given to the suite below.
class RemotePanelShots : public RemotePanels, public WithParamInterface<const char*> {};

TEST_P(RemotePanelShots, InEachLanguage) {
    const QString language = GetParam();
    Language::forAbbreviation(language)->activate();
    const auto modal = show(make<RemoteConnectionIdModal>());
    advance(1000ms);
    // Answers through the callback that the modal has just handed over, so the digits have settled
    // on a known id before the picture is taken.
    answerId("2718");
    ASSERT_TRUE(advanceUntil([&] { return modal->hasSettled(); }));
    saveShot("remote-id-" + language);
    modal->closeAnimated();
    advance(500ms);

    const auto panel = openConnector();
    // Three digits first, for a picture of an unfinished id. The fourth makes connecting possible.
    enter(*panel, "271");
    saveShot("remote-connector-" + language);
    pressKey(*panel, "8");
    click(panel->connectButton());
    advance(1200ms);
    saveShot("remote-connector-waiting-" + language);
    NotificationCenter::dispatchEvent({}, NotificationCenter::RC_ON_CONNECTION_ERROR, 2);
    advance(500ms);
    saveShot("remote-connector-wrong-id-" + language);
    EXPECT_EQ(panel->heading().text(), Message::REMOTE_CONNECTION_WRONG_ID());
}

INSTANTIATE_TEST_SUITE_P(Languages, RemotePanelShots, Values("en", "pt-br", "de", "es"));

} // namespace
} // namespace lm
