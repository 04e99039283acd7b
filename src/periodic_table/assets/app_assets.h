#pragma once

#include "periodic_table/model/app_info.h"
#include "platform/codec/xml.h"

namespace lm::display {
class BitmapFont;
class Image;
class Texture;
} // namespace lm::display

namespace lm::kelvorn {

/// The data, pictures and title font that are built into the module.
struct AppAssets {
    AppAssets() = delete;

    /// The name of a file in `assets/periodic_table`.
    using Picture = const char*;

    static constexpr Picture LeftTabSkin_ActiveClass = "tab-active";
    static constexpr Picture LeftTabSkin_InactiveClass = "tab-inactive";
    static constexpr Picture Icon_ListClass = "icon-list";
    static constexpr Picture Icon_GearsClass = "icon-gear";
    static constexpr Picture Icon_WikipediaClass = "icon-book";
    static constexpr Picture Icon_InfoClass = "icon-about";
    static constexpr Picture Icon_ExternalClass = "icon-external";
    static constexpr Picture Icon_SidebarCloseClass = "icon-slide-away";
    static constexpr Picture AppIcon_Class = "app-icon";
    static constexpr Picture Icon_CheckClass = "icon-check";
    static constexpr Picture WhiteButtonUpClass = "picker-up";
    static constexpr Picture WhiteButtonDownClass = "picker-down";
    static constexpr Picture Button_AtomDefaultClass = "atom-button";
    static constexpr Picture Button_AtomSelectedClass = "atom-button-down";
    static constexpr Picture CorneredFilledSkin = "cornered-fill";
    static constexpr Picture CorneredBorderSkin = "cornered-border";
    static constexpr Picture Icon_CloseClass = "icon-close";
    static constexpr Picture Icon_NavArrowClass = "icon-next";
    static constexpr Picture VerticalScrollBarThumbSkinWhiteClass = "scroll-thumb";
    static constexpr Picture bggrid_Class = "grid-tile";

    /// Vector art that measures its design size.
    static Ref<display::Texture> getTexture(Picture picture);
    static Ref<display::Image> getImage(Picture picture, double scale);

    /// The root of the element data in a language, parsed anew; English for a code that has none.
    static codec::XmlElement getElementsData(const QString& code);
    static AppInfo getInfoData(const QString& code);
    /// Takes XML that is stored plain or zlib-compressed.
    static codec::XmlElement parseData(const QByteArray& stored);

    /// Null outside `initBitmapFonts` … `disposeBitmapFonts`. Both are harmless to repeat.
    static const Ref<display::BitmapFont>& titleFont();
    static void initBitmapFonts();
    static void disposeBitmapFonts();
};

} // namespace lm::kelvorn
