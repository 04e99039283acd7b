#pragma once

#include "platform/engine/mesh.h"

#include <QHash>

namespace lm::animator {

/// One of an element's own materials, with the opacity it was authored with: relative alphas multiply that.
class MaterialProxy {
public:
    explicit MaterialProxy(Ref<engine::Material> material);

    const Ref<engine::Material>& material() const { return _material; }
    void setMaterial(Ref<engine::Material> material);
    bool isColor() const { return _isColor; }
    double alpha() const { return _alpha; }
    /// Colour and texture materials show `alpha × baseAlpha`; other kinds only keep the value.
    void setAlpha(double alpha);

    double baseAlpha = 1;

private:
    Ref<engine::Material> _material;
    bool _isColor = false;
    double _alpha = NaN;
};

/// The materials of one element's mesh: fades them, puts a shared look on the whole mesh and takes it off, gives the
/// element clones of materials that others share, and shows a representative colour in place of a texture.
class ElementMaterials {
public:
    explicit ElementMaterials(Ref<engine::Mesh> base = nullptr);
    ElementMaterials(const ElementMaterials&) = delete;
    ~ElementMaterials();

    const Ref<engine::Mesh>& base() const { return _base; }
    /// Puts the former mesh's own materials back and disposes the clones made for it.
    void setBase(Ref<engine::Mesh> mesh);

    double alpha() const { return _alpha; }
    /// Within 0 to 1. A change reaches the materials once it is more than 0.01 away from what they show, and 0 and 1
    /// always do, so a slow drag still fades.
    void setAlpha(double alpha);
    double baseAlpha() const { return _baseAlpha; }
    void setBaseAlpha(double alpha);
    double representativeColor() const { return _representativeColor; }
    /// 0 or more shows that colour on a single-material mesh in place of its texture; below 0 brings the texture back.
    void setRepresentativeColor(double color);

    /// Gives this element a clone of a material it shares, and answers it.
    Ref<engine::Material> replaceByClone(const Ref<engine::Material>& material);
    void setMaterial(const Ref<engine::Material>& material);
    void restoreMaterials();
    bool hasMaterial(const Ref<engine::Material>& material) const;
    /// The element's own materials, once each.
    std::vector<Ref<engine::Material>> materials() const;
    void destroy();

private:
    void collect();
    void cleanUp();
    /// Disposes of the clones and lets go of every proxy.
    void forget();
    void applyRepresentativeColor();
    std::shared_ptr<MaterialProxy> proxyFor(const Ref<engine::Material>& material);

    Ref<engine::Mesh> _base;
    double _alpha = 1;
    double _appliedAlpha = 1;
    double _baseAlpha = 1;
    double _representativeColor = -1;
    Ref<engine::Texture> _rememberedTexture;
    std::optional<Rgb> _rememberedColor;
    std::shared_ptr<MaterialProxy> _single;
    std::vector<std::pair<Ref<engine::Material>, std::shared_ptr<MaterialProxy>>> _proxies;
    std::vector<std::pair<Ref<engine::SubMesh>, std::shared_ptr<MaterialProxy>>> _subMeshes;
    /// The shared original beside each clone, so that a new base finds the originals again.
    std::vector<std::pair<Ref<engine::Material>, Ref<engine::Material>>> _clones;
};

} // namespace lm::animator
