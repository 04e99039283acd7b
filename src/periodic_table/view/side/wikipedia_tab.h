#pragma once

#include "platform/kit/navigation/screen_navigator.h"

namespace lm::kelvorn {

class BlankButton;
class PanelLabel;
class StelkWebView;

/// The encyclopaedia's page on the selected element, or on the table as a whole. Only tablets have it.
class WikipediaTab : public kit::Screen {
public:
    static constexpr EventType<> CLOSE_PANEL{"CLOSE"};

    /// The same page on the mobile site: "//en.host" becomes "//en.m.host".
    static QString mobileAddress(QString address);
    /// Nearly all of the stage.
    static double contentWidth();

    WikipediaTab();

    /// For when the panel has come to rest.
    void showContent();
    void hideContent();

    /// Empty while no element is selected.
    QString targetURL;
    QString tableLink;

protected:
    void draw() override;

private:
    Ref<PanelLabel> _caption;
    Ref<BlankButton> _externalButton;
    Ref<BlankButton> _closeButton;
    Ref<StelkWebView> _webView;
};

} // namespace lm::kelvorn
