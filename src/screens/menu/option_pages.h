#pragma once

#include "screens/menu/menu_page.h"

/// The sub-pages of the menus. Each choice takes effect at once, and the page stays open.
namespace lm {

class LanguagesList final : public SubMenuPage {
public:
    LanguagesList();

private:
    void choose(int index) override;
};

class InteractionModeOptionsListScreen final : public SubMenuPage {
public:
    InteractionModeOptionsListScreen();

private:
    void choose(int index) override;
};

class ScreenReaderScreen final : public SubMenuPage {
public:
    ScreenReaderScreen();

private:
    void choose(int index) override;
};

class VirtualMouseScreen final : public SubMenuPage {
public:
    VirtualMouseScreen();

private:
    void choose(int index) override;
};

} // namespace lm
