#include "dialogs/modals/modal.h"
#include "dialogs/modals/modal_legal.h"
#include "html_panel/webview.h"
#include "input/accessibility/accessibility_hint.h"
#include "lists/share/share_panel.h"
#include "model/records/user.h"
#include "platform/kit/popups/callout.h"
#include "projects/pictures/print_screen_handler.h"
#include "screens/platform_fixture.h"
#include "support/shell/random_walk.h"

namespace lm::test {
namespace {

constexpr int Legs = 4;

/// The platform edition, logged in to the real service, in the hands of a user who does not know what they are doing.
struct PlatformUnderStress : PlatformFixture, testing::WithParamInterface<int> {
    /// The walk may rename Ada in her profile: she logs in again by the name that the service gave back last.
    PlatformUnderStress() {
        User::getInstance().on(User::PROFILE_CHANGED, _alive, [this] {
            if (const QString& name = User::getInstance().userName(); !name.isEmpty())
                _login = name;
        });
    }

    /// From wherever the walk has left the program: through the login and the terms, and every other time into one of
    /// the modules. Dialogs stay open unless they are in the way.
    void leadBackIn() {
        leaveTheSharePage();
        if (HasFailure())
            return;
        constexpr const char* Choices[] = {"RevedizaVarez", nullptr, "Sample", nullptr};
        const char* module = Choices[_rests++ % std::size(Choices)];
        const bool isOut = shown() == "login" || shown() == "tou";
        if (!isOut && !(module && shown() == "apps"))
            return;
        // A banner that announces a mode keeps the keys from the text fields until it goes.
        ASSERT_TRUE(advanceUntil([] { return !AccessibilityHint::current(); }));
        settle();
        closeDialogs();
        if (HasFailure())
            return;
        if (shown() == "login")
            logInAsAda(_login);
        else if (shown() == "tou") {
            acceptTerms();
            ASSERT_TRUE(awaitPage("apps"));
        }
        if (module && shown() == "apps") {
            ASSERT_TRUE(advanceUntil([&] { return hasTile(module); })) << module << " has no tile";
            openModuleByTile(module);
        }
    }

    /// The share page covers everything, and only its own link closes it, once the page has come from the service in
    /// real time. A page that fails closes the panel and leaves an alert, which stays.
    void leaveTheSharePage() {
        const auto isReady = [] {
            const auto panel = SharePanel::instance();
            const auto view = panel ? find<Webview>(*panel) : nullptr;
            return !panel || panel->isClosing() || (view && view->isReady());
        };
        if (!SharePanel::instance())
            return;
        ASSERT_TRUE(waitUntil(isReady)) << "the share page neither loaded nor failed";
        if (const auto panel = SharePanel::instance(); panel && !panel->isClosing())
            find<Webview>(*panel)->runPageScript("document.querySelector('a[href*=\"closeConnect\"]').click()");
        ASSERT_TRUE(waitUntil([] { return !SharePanel::instance(); })) << "the share page's link left it open";
    }

    /// Once the apps page has laid out the module's tile.
    bool hasTile(const QString& moduleName) {
        const auto& modules = AppsHandler::modules();
        const auto listed = std::ranges::find(modules, moduleName, [](const auto& module) { return module->name; });
        const auto tiles = find<AppsTileList>(stage());
        return listed != modules.end() && tiles && tiles->list() &&
               tiles->list()->rendererAt(static_cast<int>(listed - modules.begin()));
    }

    /// As a user would: Escape, and where that does nothing, a tap beside the callout, the legal documents' button or
    /// the dialog's last button.
    void closeDialogs() {
        const auto isCovered = [this] {
            return Modal::current() || PrintScreenHandler::instance() || find<kit::Callout>(stage()) ||
                   find<ModalLegal>(stage());
        };
        for (int attempt = 0; attempt < 10 && isCovered(); ++attempt) {
            // Callouts lie above everything else.
            const Weak<kit::Callout> callout = find<kit::Callout>(stage()).get();
            Modal* const dialog = Modal::current();
            press(Key::Escape);
            settle();
            if (callout) {
                if (callout->stage())
                    tap(besides(*callout));
                settle();
                continue;
            }
            if (const auto legal = find<ModalLegal>(stage()); legal && !dialog) {
                // The legal documents ignore Escape: their button closes them.
                click(findButton(*legal, "OK"));
                settle();
                continue;
            }
            if (!dialog || Modal::current() != dialog)
                continue;
            const auto buttons = findAll<kit::Button>(*dialog);
            ASSERT_FALSE(buttons.empty()) << "A dialog with no way out: " << dialogText();
            click(*buttons.back());
            settle();
        }
        ASSERT_FALSE(isCovered()) << "Escape leaves this open: " << dialogText();
    }

    /// A point near a corner of the window that the object leaves free.
    QPointF besides(const display::DisplayObject& object) {
        const QRectF area({}, window().size());
        const QRectF taken = object.boundsIn(nullptr).translated(object.stage()->position());
        for (const QPointF corner : {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()}) {
            const QPointF near = corner + (area.center() - corner) * 0.02;
            if (!taken.contains(near))
                return near;
        }
        return area.center();
    }

private:
    std::size_t _rests = 0;
    QString _login = LocalService::User;
    /// Ends the fixture's listening with it.
    Ref<Object> _alive = make<Object>();
};

TEST_P(PlatformUnderStress, SurvivesARandomWalk) {
    startOnline();
    logInAsAda();
    openModuleByTile("RevedizaVarez");
    RandomWalk(*this, GetParam(), Legs).run([this] { leadBackIn(); });
}

// Under the sanitizers on a busy machine the whole walk takes minutes, so it goes in legs of a test each.
INSTANTIATE_TEST_SUITE_P(Legs, PlatformUnderStress, testing::Range(0, Legs));

} // namespace
} // namespace lm::test
