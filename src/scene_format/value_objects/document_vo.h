#pragma once

/// The scene document of value objects, its model for the encoder and the encoder and loader options.

#include "scene_format/value_objects/asset_vo.h"

namespace lm::scene {

/// Seven lists: `scene` holds the top-level scene objects, the others the document's assets by kind.
class DocumentVO : public Object {
public:
    Collection<AssetVO> animations = newCollection<AssetVO>();
    Collection<AssetVO> geometry = newCollection<AssetVO>();
    Collection<AssetVO> materials = newCollection<AssetVO>();
    Collection<AssetVO> scene = newCollection<AssetVO>();
    Collection<AssetVO> textures = newCollection<AssetVO>();
    Collection<AssetVO> lights = newCollection<AssetVO>();
    Collection<AssetVO> linesegments = newCollection<AssetVO>();

    /// A list by its name ("animations", "textures", "materials", "lights", "geometry", "scene", "linesegments");
    /// null for another name.
    Collection<AssetVO> list(const QString& name) const;
};

/// How a scene file is written, and what a loaded one was written with.
class GlobalOptionsVO : public Object {
public:
    /// "Precision" stores 64-bit reals; any other text ("Size") 32-bit ones.
    QString matrixStorage = "Precision";
    QString geometryStorage = "Precision";
    QString propertyStorage = "Size";
    QString attributesStorage = "Size";
    /// "UNCOMPRESSED", "DEFLATE" or "LZMA"; the encoder takes any other text as none.
    QString compression = "LZMA";
    QString nameSpace;
    bool embedTextures = true;
    bool includeNormal = true;
    bool includeTangent = true;
    /// Compresses block by block in place of the whole body.
    bool streaming = false;

    GlobalOptionsVO();
    void fill(const GlobalOptionsVO& source);
    Ref<GlobalOptionsVO> clone() const;
    bool operator==(const GlobalOptionsVO& other) const;
};

/// What the encoder writes: one document's lists, and options of its own that start at their defaults.
class DocumentModel : public Object {
public:
    /// Without a document it makes an empty one.
    explicit DocumentModel(Ref<DocumentVO> document = {});

    /// Change options on the object itself.
    const Ref<GlobalOptionsVO>& globalOptions() const { return _globalOptions; }
    const Ref<DocumentVO>& document() const { return _document; }
    /// The document's own lists, not copies.
    const Collection<AssetVO>& animations() const { return _document->animations; }
    const Collection<AssetVO>& geometry() const { return _document->geometry; }
    const Collection<AssetVO>& materials() const { return _document->materials; }
    const Collection<AssetVO>& scene() const { return _document->scene; }
    const Collection<AssetVO>& textures() const { return _document->textures; }
    const Collection<AssetVO>& lights() const { return _document->lights; }
    const Collection<AssetVO>& linesegments() const { return _document->linesegments; }

private:
    Ref<DocumentVO> _document;
    Ref<GlobalOptionsVO> _globalOptions = make<GlobalOptionsVO>();
};

} // namespace lm::scene
