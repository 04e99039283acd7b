#pragma once

#include "platform/engine/entity.h"
#include "platform/engine/material.h"

namespace lm::engine {

/// Throws a picture onto the surfaces of materials whose projective-texture effect names it, like a slide
/// projector along its +z. Kept for scene files; the renderer shows no projection.
class TextureProjector : public Entity {
public:
    explicit TextureProjector(Ref<Texture> texture = {}) : _texture(std::move(texture)) {}

    QString kind() const override { return "TextureProjector"; }

    const Ref<Texture>& texture() const { return _texture; }
    void setTexture(Ref<Texture> texture) { _texture = std::move(texture); }
    /// Width over height.
    double aspectRatio = 1;
    /// Degrees, vertical.
    double fieldOfView = 60;

protected:
    void onDispose() override {
        _texture.reset();
        Entity::onDispose();
    }

private:
    Ref<Texture> _texture;
};

} // namespace lm::engine
