#pragma once

#include "dialogs/modals/modal_legal.h"
#include "platform/kit/base/control.h"

namespace lm {

class SmallYellowButton;
class TextButton;
class WebCommand;

namespace display {
class Quad;
class TextField;
} // namespace display

namespace kit {
class Check;
class ScrollText;
} // namespace kit

/// The terms of use and the privacy policy, over the whole stage. It shows the ones that the user has yet to accept and
/// takes the acceptance; or, with `showDocs`, just shows both. It stays invisible until its documents are there.
class TOU final : public display::Sprite, public ILegalView {
public:
    explicit TOU(bool showDocs = false);

    void hideText() override;
    void showText() override;

protected:
    void onDispose() override;

private:
    enum Document { Privacy, Terms };
    using Documents = std::vector<Document>;

    static QString pathOf(Document document);
    /// In the order in which they are fetched and accepted.
    static Documents unaccepted();

    void build();
    void start();
    void layout();
    void showDocument(Document document);

    /// Sends them side by side. The first to fail ends them all.
    void send(std::vector<Ref<WebCommand>> requests, const Callback<>& onOffline);
    void endRequests();

    void download(const Documents& documents);
    void present();
    void giveUp();
    void accept();
    void onAccepted(Document document);
    void resume();

    const bool _showDocs;
    std::optional<Document> _actualText;
    std::vector<Ref<WebCommand>> _requests;
    std::size_t _missingDownloads = 0;

    Ref<display::Quad> _background;
    Ref<display::TextField> _description;
    std::array<Ref<TextButton>, 2> _links;
    Ref<kit::ScrollText> _textArea;
    Ref<display::Quad> _sideBar;
    Ref<kit::Check> _checkbox;
    Ref<SmallYellowButton> _btnAccept;
};

} // namespace lm
