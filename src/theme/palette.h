#pragma once

#include "platform/core/numbers.h"

/// The colours of the interface; `assets/images/README.md` says what each is for.
namespace lm::palette {

inline constexpr Rgb Navy = 0x264367;
inline constexpr Rgb Ink = 0x303B50;
inline constexpr Rgb Blue = 0x2F7AC6;
inline constexpr Rgb Sky = 0xDCEBF8;
inline constexpr Rgb SkyPressed = 0xBFD9F2;
inline constexpr Rgb Steel = 0x8CA0B6;
inline constexpr Rgb Line = 0xC9D3DE;
inline constexpr Rgb Mist = 0xF2F5F8;
inline constexpr Rgb Grey = 0x999999;
inline constexpr Rgb White = 0xFFFFFF;
inline constexpr Rgb Amber = 0xFFC200;
inline constexpr Rgb Red = 0xB72323;
inline constexpr Rgb Green = 0x35BD35;

} // namespace lm::palette
