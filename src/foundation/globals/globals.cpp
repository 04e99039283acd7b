/*
 * Keeps the shared handles in one place and gives them out in two ways. The scales are returned as
 * they stand, even while unset, whereas the object accessors go through `required` and throw if
 * the object is missing.
 */
#include "foundation/globals/globals.h"

#include "platform/core/errors.h"
#include "platform/core/global.h"
#include "platform/display/gpu_stage.h"

namespace lm {
namespace {

Global<Globals> handles;

// Turns a null handle into an error that names it, so the caller gets a reference and needs no
// check.
template <class T>
T& required(T* handle, const char* name) {
    if (!handle)
        throw Error(QString("Globals: \"%1\" is used before it exists.").arg(name));
    return *handle;
}

} // namespace

Globals& globals() {
    return *handles;
}

double uiScale() {
    return handles->uiScale;
}

// A design size of 15 at scale 1.5 is 22.5, which becomes 23.
double px(double design, double scale) {
    return roundHalfUp(design * scale);
}

double textureScale() {
    return handles->textureScale;
}

display::GpuStage& stelkStage() {
    // The stage is asked for at each call and has no field in `Globals`.
    return required(display::GpuStage::current(), "stelkStage");
}

display::AssetManager& assets() {
    return required(handles->assets.get(), "assets");
}

LumetrasFonts& fonts() {
    return required(handles->fonts.get(), "fonts");
}

Textures& textures() {
    return required(handles->textures.get(), "textures");
}

LumetraTheme& theme() {
    return required(handles->theme.get(), "theme");
}

} // namespace lm
