/*
 * Shows the terms of use and the privacy policy, either just to read or to collect the consents
 * that the user has not given yet. The view stays hidden under a busy indicator while start() and
 * download() fetch the texts that are needed, and present() reveals it after the last one. In
 * consent mode accept() then sends one request for each open document, and onAccepted() moves on
 * to the apps screen once the user is valid. _requests holds the running commands of both phases,
 * and endRequests() must empty it before accept() can send again.
 */
#include "screens/legal/tou.h"

#include "controls/buttons/small_buttons.h"
#include "controls/buttons/text_button.h"
#include "dialogs/feedback/busy_indicator.h"
#include "dialogs/modals/modal.h"
#include "foundation/globals/globals.h"
#include "model/records/screen_data.h"
#include "model/records/user.h"
#include "platform/display/gpu_stage.h"
#include "platform/display/quad.h"
#include "platform/display/text/text_field.h"
#include "platform/kit/buttons/toggles.h"
#include "platform/kit/scrolling/scroll_container.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"
#include "screens/pages/page_parts.h"
#include "services/lang/language.h"
#include "services/lang/term.h"
#include "shell/navigation/screen_manager.h"
#include "theme/lumetras_fonts.h"
#include "webapi/current/legal_commands.h"

namespace lm {
namespace {

constexpr Rgb LinkColor = 0x2F589A;
constexpr double TextIndent = 34;

// The term keys for one case of consent: the text above the links and the label of the check box.
struct Request {
    const char* description;
    const char* consent;
};
constexpr Request AcceptBoth{termKey("MSG_ACCEPT_TOU_AND_PP"), termKey("I_ACCEPT_TOU_AND_PP")};
constexpr Request AcceptPrivacy{termKey("MSG_ACCEPT_PP_ACTUALIZED"), termKey("I_ACCEPT_PP")};
constexpr Request AcceptTerms{termKey("MSG_ACCEPT_TOU_ACTUALIZED"), termKey("I_ACCEPT_TOU")};

/// Rich-text editors write a `div` for each line, and fill an empty one with a line break.
QString asParagraphs(QString html) {
    // Divs go first, since the second pattern looks for the paragraphs they become:
    // "<div>a</div><div><br></div>" turns into "<p>a</p><p><br></p>" and then "<p>a</p><p></p>".
    // The dot does not match a line break, so a div whose content spans lines is not converted.
    static const QRegularExpression div(R"(<div\b[^>\n]*>(.*?)</div>)"), blankLine(R"(<p>\s*<br\s*/?>\s*</p>)");
    return html.replace(div, R"(<p>\1</p>)").replace(blankLine, "<p></p>");
}

} // namespace

TOU::TOU(bool showDocs) : _showDocs(showDocs) {
    BusyIndicator::show();
    setVisible(false);
    build();
    once(ADDED_TO_STAGE, this, [this] {
        stage()->on(display::Stage::RESIZE, this, &TOU::layout);
        // By then the controls are on the stage too, and whoever shows the view has finished doing so.
        after(0ms, &TOU::start);
    });
}

void TOU::hideText() {
    _textArea->setVisible(false);
}

void TOU::showText() {
    _textArea->setVisible(true);
}

// Each language has its own folder, so with the abbreviation "pt" the files lie in docs/pt/. The
// names are the download commands' own constants.
QString TOU::pathOf(Document document) {
    return runtime::storagePath(
        "docs/" + User::getInstance().language()->abbreviation + '/' +
        (document == Terms ? CMDDownloadTermsOfUse::FileName : CMDDownloadPrivacyPolicy::FileName));
}

// The order matters to present(), which shows the last entry first: with both open, that is the
// terms.
TOU::Documents TOU::unaccepted() {
    const Legal legal = User::getInstance().legal().value_or(Legal{});
    Documents documents;
    if (!legal.hasAcceptedPrivacyPolicy)
        documents.push_back(Privacy);
    if (!legal.hasAcceptedTOU)
        documents.push_back(Terms);
    return documents;
}

void TOU::build() {
    _background = addChild(make<display::Quad>(stelkStage().stageWidth(), stelkStage().stageHeight()));
    _description = addChild(make<display::TextField>(" ", LumetrasFonts::format(px(32), 0x000000)));
    _description->setAutoSize(display::AutoSize::Vertical);

    for (const Document document : {Terms, Privacy}) {
        const QString title = document == Terms ? term("TERMS_OF_USE") : term("PRIVACY_POLICY");
        _links[document] = addChild(make<TextButton>(title, false, LinkColor, LinkColor, LinkColor));
        onPress(*_links[document], {this, [this, document] { showDocument(document); }});
    }

    _sideBar = addChild(make<display::Quad>(px(10), 1, 0x336699));
    _sideBar->setAlpha(0.1);
    _textArea = addChild(make<kit::ScrollText>());
    _textArea->setPadding({.right = px(12), .left = px(TextIndent)});
    _textArea->setIsFocusEnabled(true);
    _textArea->textRenderer().setIsHtml(true);
    _textArea->textRenderer().setFormat(
        {.font = LumetrasFonts::arial, .size = std::trunc(28 * uiScale()), .color = 0x666666, .leading = px(8)});

    _checkbox = addChild(make<kit::Check>());
    _checkbox->editLabelFormats().normal = LumetrasFonts::format(px(32), 0x333333);
    _checkbox->labelRenderer().setWordWrap(true);
    // For reading, the box is hidden and the button works from the start. For consent, the button
    // follows the box.
    _checkbox->setVisible(!_showDocs);
    _checkbox->on(kit::Control::CHANGE, this, [this] { _btnAccept->setIsEnabled(_checkbox->isSelected()); });

    _btnAccept = addChild(make<SmallYellowButton>(term("ok")));
    _btnAccept->setIsEnabled(_showDocs);
    onPress(*_btnAccept, {this, [this] { _showDocs ? void(dispatch(CLOSE_LEGALS)) : accept(); }});
}

void TOU::start() {
    // Consent mode fetches the open documents even when a stored copy exists. Reading fetches only
    // the files that are absent.
    if (!_showDocs)
        return download(unaccepted());
    Documents missing{Privacy, Terms};
    std::erase_if(missing, [](Document document) { return runtime::exists(pathOf(document)); });
    download(missing);
}

void TOU::layout() {
    const auto [width, height] = stelkStage().stageSize();
    _background->setSize(width, height);

    // With px(n) as n, a stage 2000 wide gets a margin of 200. The area then starts at 100, the
    // text at 134, and the description is 2000 - 200 - 34 = 1766 wide, ending 100 before the right
    // edge.
    const double margin = px(width < px(1400) ? 100 : width < px(2600) ? 200 : 400);
    const double areaLeft = roundHalfUp(margin / 2);
    const double left = areaLeft + px(TextIndent);
    _description->setPosition(left, px(100));
    _description->setWidth(width - margin - px(TextIndent));

    // Reading mode has no description to show, so the links take its place. Otherwise they go
    // below it.
    QPointF linkAt(left, _showDocs ? _description->y() : roundHalfUp(_description->bounds().bottom()) + px(50));
    for (const Document document : {Terms, Privacy}) {
        _links[document]->setPosition(linkAt);
        // Only a visible link moves the next one on, so a hidden first link leaves no gap.
        if (const double linkWidth = kit::measure(_links[document].get()).width(); _links[document]->visible())
            linkAt.rx() += roundHalfUp(linkWidth) + px(50);
    }

    // An earlier run may have stretched the button to the full width, so its natural width has to
    // return before it is measured.
    _btnAccept->setWidth(Unset);
    const QSizeF ok = kit::measure(_btnAccept.get());
    _btnAccept->setPosition(width - left - ok.width(), height - px(100) - ok.height());
    _checkbox->setWidth(_btnAccept->x() - areaLeft - left);
    const double checkHeight = kit::measure(_checkbox.get()).height();
    _checkbox->setPosition(left, _btnAccept->y() + roundHalfUp((ok.height() - checkHeight) / 2));
    // A label that wraps too high beside the button moves above it, and the button then takes the
    // description's width. The box is measured again because its new width changes the wrapping:
    // 90 high over a button at 800, it lands at 800 - 40 - 90 = 670.
    if (checkHeight > px(64)) {
        _checkbox->setWidth(width - 2 * left);
        _checkbox->setY(_btnAccept->y() - px(40) - kit::measure(_checkbox.get()).height());
        _btnAccept->setX(left);
        _btnAccept->setWidth(_description->width());
    }

    const double top = roundHalfUp(_links[Terms]->bounds().bottom()) + px(50);
    // The hidden check box still marks the lower limit in reading mode. On a small stage the
    // height stops at 0 instead of turning negative.
    const double areaHeight = std::max(0.0, _checkbox->y() - px(100) - top);
    kit::place(_textArea.get(), {areaLeft, top, width - margin, areaHeight});
    kit::place(_sideBar.get(), {areaLeft, top, px(10), areaHeight});
}

void TOU::showDocument(Document document) {
    // Choosing the document already shown keeps the reader's scroll position.
    if (std::exchange(_actualText, document) == document)
        return;
    _textArea->setText(asParagraphs(runtime::tryReadText(pathOf(document)).value_or(QString())));
    _textArea->setSpeech(_links[document]->label());
    _textArea->setVerticalScrollPosition(0);
    for (const Document linked : {Terms, Privacy})
        _links[linked]->setUseUnderline(linked == document);
}

void TOU::send(std::vector<Ref<WebCommand>> requests, const Callback<>& onOffline) {
    // Stored before the first execute(), because a request may end within that call and lead to
    // endRequests(). The loop therefore runs over the parameter, which stays intact when the
    // member is emptied, and skips requests disposed meanwhile.
    _requests = requests;
    for (const auto& request : requests) {
        request->onOffline = onOffline;
        if (!request->isDisposed())
            request->execute();
    }
}

void TOU::endRequests() {
    // The member is emptied before the first dispose(), so code reached from there finds no
    // running requests.
    for (const auto& request : std::exchange(_requests, {}))
        request->dispose();
    BusyIndicator::hide();
}

void TOU::download(const Documents& documents) {
    // Set before sending, since each arrival counts it down: two documents go from 2 to 1 to 0,
    // and the last one presents. With none to fetch no arrival would come, so present() is called
    // directly.
    _missingDownloads = documents.size();
    if (documents.empty())
        return present();

    const Callback<> arrived{this, [this] {
                                 if (--_missingDownloads == 0)
                                     present();
                             }};
    const ErrorHandler failed{this, [this] {
                                  // The page is left and the other request ended before the alert
                                  // goes up.
                                  giveUp();
                                  Modal::alert(term("ERROR_LOADING_LEGAL_DOCS"));
                              }};
    std::vector<Ref<WebCommand>> requests;
    for (const Document document : documents) {
        if (document == Terms)
            requests.push_back(make<CMDDownloadTermsOfUse>(arrived, failed));
        else
            requests.push_back(make<CMDDownloadPrivacyPolicy>(arrived, failed));
    }
    send(requests, {this, &TOU::giveUp});
}

void TOU::present() {
    endRequests();
    const Documents due = _showDocs ? Documents{} : unaccepted();
    if (!due.empty()) {
        // Two open documents use the joint text, a single one its own.
        const Request& request = due.size() > 1 ? AcceptBoth : due.front() == Terms ? AcceptTerms : AcceptPrivacy;
        _description->setText(term(request.description));
        _checkbox->setLabel(term(request.consent));
        for (const Document document : {Terms, Privacy})
            _links[document]->setVisible(std::ranges::count(due, document) > 0);
    }
    showDocument(due.empty() ? Terms : due.back());
    setVisible(true);
    // The new texts and hidden links change what is measured, so the layout has to follow them.
    layout();
}

void TOU::giveUp() {
    endRequests();
    // Without the texts there is nothing to read or consent to: reading mode closes, consent mode
    // goes back to the login.
    if (_showDocs)
        dispatch(CLOSE_LEGALS);
    else
        ScreenManager::getInstance().setScreen(ScreenData::LOGIN());
}

void TOU::accept() {
    // A second press while the consents are on their way is ignored.
    if (!_requests.empty())
        return;
    const Documents due = unaccepted();
    if (due.empty())
        return ScreenManager::getInstance().setScreen(ScreenData::APPS());

    BusyIndicator::show();
    hideText();
    const ErrorHandler failed{this, [this](const QString& message) {
                                  resume();
                                  Modal::alert(message);
                              }};
    std::vector<Ref<WebCommand>> requests;
    for (const Document document : due) {
        // Binds the document to its callback, so that each answer marks its own consent.
        const auto accepted = Callback<Document>{this, &TOU::onAccepted}.with(document);
        if (document == Terms)
            requests.push_back(make<CMDAcceptTermsOfUse>(accepted, failed));
        else
            requests.push_back(make<CMDAcceptPrivacyPolicy>(accepted, failed));
    }
    // Being offline brings the text back without an alert, unlike a failure with a message.
    send(requests, {this, &TOU::resume});
}

void TOU::onAccepted(Document document) {
    auto& legal = User::getInstance().legal();
    if (!legal)
        legal.emplace();
    (document == Terms ? legal->hasAcceptedTOU : legal->hasAcceptedPrivacyPolicy) = true;
    // With several consents on their way, an answer that does not yet make the user valid is only
    // recorded, and the page waits for the next.
    if (!User::getInstance().isValidUser())
        return;
    // First, because the next page may need the overlay itself.
    endRequests();
    ScreenManager::getInstance().setScreen(ScreenData::APPS());
}

// Returns to the state before accept(): the text shows again and, with no requests left, the
// button can send once more.
void TOU::resume() {
    endRequests();
    showText();
}

void TOU::onDispose() {
    // endRequests() also hides the busy indicator, which other pages may be using, so it runs only
    // when this view still has requests.
    if (!_requests.empty())
        endRequests();
    Sprite::onDispose();
}

} // namespace lm
