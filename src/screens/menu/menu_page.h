#pragma once

#include "platform/kit/navigation/screen_navigator.h"
#include "screens/menu/option_list.h"

namespace lm {

namespace kit {
class Callout;
class Header;
} // namespace kit

/// The ids of the menus' pages.
struct MenuPages {
    static inline const QString MAIN = QStringLiteral("settings");
    static inline const QString LANGUAGES = QStringLiteral("languagaes");
    static inline const QString INTERACTION_MODES = QStringLiteral("interactionmodes");
    static inline const QString SCREEN_READER = QStringLiteral("screenreader");
    static inline const QString VIRTUAL_MOUSE = QStringLiteral("virtualmouse");
};

/// Opens a callout at the anchor, in which the navigator's pages slide, beginning with the main one.
Ref<kit::Callout> showMenu(const Ref<kit::ScreenNavigator>& pages, display::DisplayObject& anchor,
                           const Callback<>& onClosed);

/// One page of a menu: a list, which scrolls when the stage is too low for it. It is built anew each time it is shown.
class MenuPage : public kit::Screen {
public:
    OptionList& list() const { return *_list; }

protected:
    /// Call once, from the constructor. The preselection is not reported.
    void setOptions(const OptionList::Options& options, int selectedIndex = -1);
    virtual void choose(int index) = 0;
    void showPage(const QString& id);
    void draw() override;

private:
    Ref<OptionList> _list;
};

/// A page under a header whose back button leads to the main page. It is at least as wide as the page before it.
class SubMenuPage : public MenuPage {
protected:
    explicit SubMenuPage(const QString& title);

    void setTitle(const QString& title);
    void initialize() override;
    void draw() override;

private:
    Ref<kit::Header> _header;
    Ref<display::Quad> _divider;
    double _leastWidth = 0;
};

} // namespace lm
