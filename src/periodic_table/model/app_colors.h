/*
 * Gives the scene, the cubes, the panels and the VARNEL particles their colours as compile-time
 * constants written 0xRRGGBB, grouped by the prefix of what they paint.
 */
#pragma once

#include "platform/core/numbers.h"

namespace lm::kelvorn::AppColors {

inline constexpr Rgb SCENE_GRID = 0xDDDDFF;

inline constexpr Rgb CUBE_BASIC_COLOR = 0x999999;
inline constexpr Rgb CUBE_DISABLED = 0xAAAAAA;
inline constexpr Rgb CUBE_LABEL = 0xFFFFFF;
inline constexpr Rgb CUBE_OUTLINE = 0x000000;
// Has the same value as FLOATPANEL_GLOW and FLOATPANEL_BG but is not tied to them, so a new
// highlight colour must be entered in all three places to stay uniform.
inline constexpr Rgb CUBE_OUTLINE_SELECTED = 0xFF9C00;

inline constexpr Rgb LISTPANEL_TITLE = 0x062272;
inline constexpr Rgb LISTPANEL_TEXT = 0x5E5E5E;
inline constexpr Rgb LISTPANEL_LABEL = 0x9E9E9E;
inline constexpr Rgb LISTPANEL_BG = 0xFFFFFF;
inline constexpr Rgb LISTPANEL_BORDER = 0x5E5E5E;

inline constexpr Rgb FLOATPANEL_TEXT = 0xFFFFFF;
inline constexpr Rgb FLOATPANEL_GLOW = 0xFF9C00;
inline constexpr Rgb FLOATPANEL_BG = 0xFF9C00;

inline constexpr Rgb INFOCUBE_BASE = 0x00ADEF;
inline constexpr Rgb INFOPANEL_TITLE = 0xFFFFFF;
inline constexpr Rgb INFOPANEL_LINK = 0xDDDDDD;
inline constexpr Rgb INFOPANEL_LABEL = 0xDDDDDD;
inline constexpr Rgb INFOPANEL_VALUE = 0xFFFFFF;
inline constexpr Rgb INFOPANEL_BG = 0x004499;

inline constexpr Rgb VARNEL_ELECTRON = 0xA9ED4E;
inline constexpr Rgb VARNEL_NEUTRON = 0x51A2EA;
inline constexpr Rgb VARNEL_PROTON = 0xEF684B;

} // namespace lm::kelvorn::AppColors
