#pragma once

#include "platform/engine/material.h"

namespace lm::engine {

/// A see-through look for what is not in focus: a thin tint of its colour, drawn on both sides. Gamma and contrast
/// say how strongly the tint follows the light; the renderer draws it as its colour at its alpha.
class XRayMaterial : public ColorMaterial {
public:
    XRayMaterial(double red, double green, double blue, double gamma, double contrast);

    QString kind() const override { return "XRayMaterial"; }

    double red, green, blue;
    double gamma, contrast;
};

/// A new material of the same kind with the same settings, sharing its texture and light picker.
Ref<Material> cloneMaterial(const Material& material);

} // namespace lm::engine
