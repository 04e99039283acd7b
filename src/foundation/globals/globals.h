#pragma once

#include "platform/core/numbers.h"
#include "platform/core/object.h"

namespace lm {

namespace display {
class AssetManager;
class GpuStage;
class NativeStage;
NativeStage& nativeStage();
} // namespace display

class LumetraTheme;
class LumetrasFonts;
class Textures;

/// The handles that nearly every view needs. The theme fills them before the root view reports ready.
struct Globals {
    double uiScale = Unset;
    double textureScale = Unset;
    Ref<display::AssetManager> assets;
    Ref<LumetrasFonts> fonts;
    Ref<Textures> textures;
    Ref<LumetraTheme> theme;
};

/// For writing the handles, and for asking whether one is set yet.
Globals& globals();

/// Every 2D size is written in design pixels and multiplied by this.
double uiScale();
/// Design pixels as whole pixels, at the interface's scale unless another is given.
double px(double design, double scale = uiScale());
/// The scale of the texture set in use.
double textureScale();

using display::nativeStage;

/// Each of these throws while its object does not exist.
display::GpuStage& stelkStage();
display::AssetManager& assets();
LumetrasFonts& fonts();
Textures& textures();
LumetraTheme& theme();

} // namespace lm
