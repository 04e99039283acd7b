/*
 * Checks two panels that cover the program: a login panel, which opens only once a login has been
 * stored and closes only on the matching name and password, and a legal panel, which slides into
 * place and lets its document show text only while it stands still. Both tests act through the
 * stage with keys, clicks, an event and advanced time, then read the current modal, the visible
 * texts or the positions.
 */
#include "controls/text/lm_input.h"
#include "dialogs/dialog_fixture.h"
#include "dialogs/modals/authentication_panel.h"
#include "dialogs/modals/modal_legal.h"
#include "model/records/user.h"
#include "platform/display/quad.h"
#include "platform/kit/popups/pop_ups.h"
#include "services/lang/language.h"
#include "services/lang/message.h"

namespace lm::test {
namespace {

using testing::Contains;
using testing::SizeIs;

using LockingPanels = DialogFixture;

TEST_F(LockingPanels, OnlyTheLoginOfThisRunUnlocksTheProgram) {
    Language::load();
    Language::forAbbreviation("en")->activate();
    AuthenticationPanel::show();
    EXPECT_FALSE(Modal::current()) << "nobody has logged in";

    User::getInstance().storeLoginInfos("ada", "engine");
    AuthenticationPanel::show();
    const Modal* panel = Modal::current();
    // Asking again while the panel is up must not replace it, and Escape must not close it, so the
    // pointer taken before both stays current.
    AuthenticationPanel::show();
    press(Key::Escape);
    EXPECT_EQ(Modal::current(), panel);

    advance(500ms);
    type("ada");
    press(Key::Tab);
    type("engin");
    saveShot("authentication");
    clickButton("OK");
    EXPECT_THAT(visibleTexts(stage()), Contains(Message::INVALID_IDENTIFICATION()));
    EXPECT_TRUE(Modal::isProgramLocked());

    clickButton("OK");
    const auto fields = findAll<LMInput>(stage());
    ASSERT_THAT(fields, SizeIs(2));
    EXPECT_TRUE(fields[1]->textEditor().displayAsPassword());
    click(fields[1]);
    // The refused password is still in the field, so the caret goes behind engin and one letter
    // completes engine.
    press(Key::End);
    type("e");
    press(Key::Enter);
    EXPECT_FALSE(Modal::current());
}

struct Documents final : display::Quad, ILegalView {
    Documents() : Quad(1280, 720) {}
    void hideText() override { showsText = false; }
    void showText() override { showsText = true; }
    bool showsText = true;
};

TEST_F(LockingPanels, TheLegalTextShowsOnlyWhileItsPanelIsAtRest) {
    const int layers = stage().numChildren();
    const auto documents = make<Documents>();
    const auto panel = make<ModalLegal>(documents);
    kit::addPopUp(panel);
    EXPECT_EQ(panel->y(), -720);
    EXPECT_EQ(kit::FocusManager::of(*documents), kit::FocusManager::active());
    advance(200ms);
    EXPECT_FALSE(documents->showsText);
    advance(300ms);
    EXPECT_EQ(panel->y(), 0);
    EXPECT_TRUE(documents->showsText);

    // Closing hides the text at once, before the panel has moved away.
    documents->dispatch(ILegalView::CLOSE_LEGALS);
    EXPECT_FALSE(documents->showsText);
    advance(500ms);
    EXPECT_TRUE(panel->isDisposed());
    EXPECT_EQ(stage().numChildren(), layers) << "the pop-up's overlay went with it";
}

} // namespace
} // namespace lm::test
