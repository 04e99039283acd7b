#pragma once

#include "platform/codec/xml.h"
#include "platform/core/object.h"
#include "shell/initializer.h"

#include <QHash>
#include <QImage>

namespace lm {
class Resource;
class ResourceQueue;
} // namespace lm
namespace lm::display {
class TextureAtlas;
}

namespace lm::lessons {

/// What a lesson module loads before it starts: its app data (the model list and taxonomy), its icon atlas and
/// further files by id. Kept in a cache by context name, so that a module started again finds them.
class LPLModuleAssets : public Object {
public:
    static void addCache(const QString& context, const Ref<LPLModuleAssets>& assets);
    static void removeCache(const QString& context);
    static void clearCache();
    static Ref<LPLModuleAssets> getCached(const QString& context);

    /// Empty when none was loaded.
    const codec::XmlElement& appData() const { return _appData; }
    const codec::XmlElement& data() const { return _appData; }
    /// Keeps the parsed document.
    void setAppData(const QByteArray& xml);

    QByteArray atlasXML;
    QImage atlasIMGData;
    /// A picture in a compressed form; used only when there is no decoded picture.
    QByteArray atlasATFData;
    QHash<QString, QByteArray> extras;

    /// Built on the first request that finds the 2D layer running and a descriptor with a picture; the sources are
    /// dropped then. Null otherwise, and a later request tries again.
    Ref<display::TextureAtlas> atlas();

    void addToCache(const QString& context);
    /// Drops the sources, the atlas and the app data; the atlas's texture stays with whoever holds it.
    void clear();

private:
    codec::XmlElement _appData;
    Ref<display::TextureAtlas> _atlas;
};

/// Fills one `LPLModuleAssets` from the service's versioned resources, as a step of the module's start-up. The atlas
/// resources come in "hd" on high-resolution screens and "sd" otherwise, the app data in "none".
///
/// Any resource that fails cancels the step with "Resource queue error."; the module then starts without assets.
class LPLModuleInitializer : public ModuleInitializer {
public:
    explicit LPLModuleInitializer(const QString& name);

    const Ref<LPLModuleAssets>& assets() const { return _assets; }

    /// With an extra id, the bytes go into the assets' extras under it.
    LPLModuleInitializer& queueResource(const Ref<Resource>& resource, const QString& extraId = {});
    LPLModuleInitializer& queueAppDataResource(const QString& id, int major = -1, int minor = -1);
    LPLModuleInitializer& queueAtlasXMLResource(const QString& id, int major = -1, int minor = -1);
    /// Decoded into a picture; one that does not decode fails the step.
    LPLModuleInitializer& queueAtlasIMGResource(const QString& id, int major = -1, int minor = -1);
    LPLModuleInitializer& queueAtlasATFResource(const QString& id, int major = -1, int minor = -1);

protected:
    void init() override;
    void onDispose() override;

private:
    /// The bytes reach the parse step before the queue counts the resource as loaded.
    LPLModuleInitializer& queue(const QString& id, const QString& resolution, int major, int minor,
                                void (LPLModuleInitializer::*parse)(const QByteArray&));
    void takeAppData(const QByteArray& bytes) { _assets->setAppData(bytes); }
    void takeAtlasXML(const QByteArray& bytes) { _assets->atlasXML = bytes; }
    void takeAtlasIMG(const QByteArray& bytes);
    void takeAtlasATF(const QByteArray& bytes) { _assets->atlasATFData = bytes; }
    void onQueueComplete();

    Ref<ResourceQueue> _queue;
    Ref<LPLModuleAssets> _assets = make<LPLModuleAssets>();
    QStringList _errors;
    bool _cancelled = false;
};

} // namespace lm::lessons
