#pragma once

#include "lessons/catalogue/taxonomy.h"
#include "platform/core/value.h"

namespace lm::engine {
class Material;
}

namespace lm::lessons {

/// One lesson model of a module's catalogue: a versioned resource whose bytes are a project file holding its payload.
class ILPLAsset : public Object {
public:
    virtual QString id() const = 0;
    virtual void setId(const QString& id) = 0;
    virtual QString version() const = 0;
    /// -1 for the latest.
    virtual int majorVersion() const = 0;
    virtual int minorVersion() const = 0;
    virtual void updateMinorVersion(int value) = 0;
    virtual QString name() const = 0;
    virtual QString description() const = 0;
    /// Null until fetched.
    virtual const QByteArray& lplData() const = 0;
    /// The model's file.
    virtual void setLplData(const QByteArray& bytes) = 0;
    /// Whether `lplData` holds the bare lesson payload rather than a file around it: so it is for a recording, whose
    /// file the shell has read already.
    virtual bool holdsPayload() const = 0;
    virtual Ref<TaxonomyNode> taxonomyNode() const = 0;
    virtual void setTaxonomyNode(const Ref<TaxonomyNode>& node) = 0;
    /// Copied into every decoding of the model, over the payload's own: "labels", "lplx".
    virtual ValueMap& extras() = 0;
    /// What the program keeps for the model while it runs.
    virtual ValueMap& cache() = 0;
};

class LPLAssetBase : public ILPLAsset {
public:
    static inline const QString LPL_CACHEKEY_MATERIAL_TEXTURES = "MAT_TEXTURES";

    explicit LPLAssetBase(int major = -1, int minor = -1);

    QString id() const override { return _id; }
    /// Gives the model a fresh node of that id.
    void setId(const QString& id) override;
    /// "2.5"; the minor never below 0, so no version gives "-1.0".
    QString version() const override;
    int majorVersion() const override { return _major; }
    int minorVersion() const override { return _minor; }
    void updateMinorVersion(int value) override { _minor = value; }
    QString name() const override;
    QString description() const override;
    const QByteArray& lplData() const override { return _data; }
    void setLplData(const QByteArray& bytes) override {
        _data = bytes;
        _holdsPayload = false;
    }
    bool holdsPayload() const override { return _holdsPayload; }
    /// The lesson payload of a recording read from its file, which is not written into a file again to be read back.
    void setPayload(const QByteArray& payload) {
        _data = payload;
        _holdsPayload = true;
    }
    Ref<TaxonomyNode> taxonomyNode() const override { return _node; }
    void setTaxonomyNode(const Ref<TaxonomyNode>& node) override { _node = node; }
    ValueMap& extras() override { return _extras; }
    ValueMap& cache() override { return _cache; }

    /// A developer's aid: a structure file named after the model on the desktop replaces the model's structure at its
    /// next decoding. A model id that is no plain file name is refused.
    static void attachExternalStructure(const Ref<ILPLAsset>& asset);

protected:
    void onDispose() override;

private:
    QString _id = "lm.sample";
    int _major;
    int _minor;
    QByteArray _data;
    bool _holdsPayload = false;
    Ref<TaxonomyNode> _node;
    ValueMap _extras;
    ValueMap _cache;
};

/// The models of a module in catalogue order, each object once, and by id the one added last.
class LPLModel {
public:
    LPLModel() = default;
    LPLModel(const LPLModel&) = delete;
    ~LPLModel() { destroy(); }

    std::size_t addAsset(const Ref<ILPLAsset>& asset);
    Ref<ILPLAsset> getAsset(const QString& id) const { return _assets.value(id); }
    const QHash<QString, Ref<ILPLAsset>>& assets() const { return _assets; }
    const std::vector<Ref<ILPLAsset>>& list() const { return _list; }
    void destroy();

private:
    std::vector<Ref<ILPLAsset>> _list;
    QHash<QString, Ref<ILPLAsset>> _assets;
};

/// Frees the GPU copies of a hidden model's textures and makes them again when it shows, from pictures kept in memory.
struct LPLAssetHelper {
    /// Captures the pictures at the first hide and releases the textures at every hide.
    static void pushTextureCache(const Ref<ILPLAsset>& asset, const std::vector<Ref<engine::Material>>& materials);
    static void popTextureCache(const Ref<ILPLAsset>& asset);
    static void disposeTextureCache(const Ref<ILPLAsset>& asset);
};

} // namespace lm::lessons
