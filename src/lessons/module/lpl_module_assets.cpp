/*
 * Gathers a lesson module's start-up resources and turns them into app data, atlas sources and
 * extra files. The queue methods register a load handler for a resource and add it to one resource
 * queue; init() then runs that queue, and the handlers fill the shared assets object as bytes
 * arrive. Parse errors are collected until the queue completes, while a failed resource cancels
 * the step at once. The atlas itself is built later, on request, from the stored sources.
 */
#include "lessons/module/lpl_module_assets.h"

#include "foundation/globals/globals.h"
#include "foundation/util/system.h"
#include "platform/codec/images.h"
#include "platform/core/global.h"
#include "platform/display/texture/texture_atlas.h"
#include "services/io/resource_queue.h"

namespace lm::lessons {
namespace {

Global<QHash<QString, Ref<LPLModuleAssets>>> cache;

QString atlasResolution() {
    return MobileUtil::isHighResolution() ? "hd" : "sd";
}

} // namespace

// A context that is already cached gets its entry replaced.
void LPLModuleAssets::addCache(const QString& context, const Ref<LPLModuleAssets>& assets) {
    cache->insert(context, assets);
}

void LPLModuleAssets::removeCache(const QString& context) {
    cache->remove(context);
}

void LPLModuleAssets::clearCache() {
    cache->clear();
}

// An unknown context gives a null reference, since value() falls back to a default-constructed
// one.
Ref<LPLModuleAssets> LPLModuleAssets::getCached(const QString& context) {
    return cache->value(context);
}

void LPLModuleAssets::addToCache(const QString& context) {
    addCache(context, ref(this));
}

void LPLModuleAssets::setAppData(const QByteArray& xml) {
    _appData = codec::XmlElement::parse(xml);
}

Ref<display::TextureAtlas> LPLModuleAssets::atlas() {
    // Once built, the atlas is returned as it is, so sources set afterwards have no effect until
    // clear() drops it.
    if (_atlas)
        return _atlas;
    QImage picture = atlasIMGData;
    // The decoded picture wins; the compressed bytes are decoded only when it is null.
    if (picture.isNull() && !atlasATFData.isEmpty())
        picture = codec::tryDecodePicture(atlasATFData);
    if (!globals().assets || atlasXML.isEmpty() || picture.isNull()) {
        problems().warn("LPLModuleAssets.atlas()", "The module's atlas cannot be built yet");
        return nullptr;
    }
    _atlas = make<display::TextureAtlas>(display::Texture::fromImage(picture), atlasXML);
    // Sources are released only after the build; the early return above leaves them in place for
    // the next attempt.
    atlasXML.clear();
    atlasIMGData = {};
    atlasATFData.clear();
    return _atlas;
}

// The extras are kept.
void LPLModuleAssets::clear() {
    atlasXML.clear();
    atlasIMGData = {};
    atlasATFData.clear();
    _atlas = nullptr;
    _appData = {};
}

LPLModuleInitializer::LPLModuleInitializer(const QString& name) : ModuleInitializer(name) {
    _queue = make<ResourceQueue>();
    _queue->setCancelOnAnyError(true);
}

LPLModuleInitializer& LPLModuleInitializer::queueResource(const Ref<Resource>& resource, const QString& extraId) {
    // Without an extra id no handler is added here, so the bytes reach only handlers the resource
    // already has.
    if (!extraId.isEmpty())
        resource->onLoadComplete(
            {this, [this, extraId](const QByteArray& bytes) { _assets->extras[extraId] = bytes; }});
    _queue->add(resource);
    return *this;
}

LPLModuleInitializer& LPLModuleInitializer::queue(const QString& id, const QString& resolution, int major, int minor,
                                                  void (LPLModuleInitializer::*parse)(const QByteArray&)) {
    const auto resource = make<Resource>(id, resolution, major, minor);
    resource->onLoadComplete({this, [this, parse](const QByteArray& bytes) {
                                  // An Error from one parse step is noted rather than passed on to
                                  // the queue, so the remaining resources still load and all such
                                  // messages are reported together.
                                  try {
                                      (this->*parse)(bytes);
                                  } catch (const Error& error) {
                                      _errors << error.message();
                                  }
                              }});
    _queue->add(resource);
    return *this;
}

LPLModuleInitializer& LPLModuleInitializer::queueAppDataResource(const QString& id, int major, int minor) {
    return queue(id, "none", major, minor, &LPLModuleInitializer::takeAppData);
}

LPLModuleInitializer& LPLModuleInitializer::queueAtlasXMLResource(const QString& id, int major, int minor) {
    return queue(id, atlasResolution(), major, minor, &LPLModuleInitializer::takeAtlasXML);
}

LPLModuleInitializer& LPLModuleInitializer::queueAtlasIMGResource(const QString& id, int major, int minor) {
    return queue(id, atlasResolution(), major, minor, &LPLModuleInitializer::takeAtlasIMG);
}

LPLModuleInitializer& LPLModuleInitializer::queueAtlasATFResource(const QString& id, int major, int minor) {
    return queue(id, atlasResolution(), major, minor, &LPLModuleInitializer::takeAtlasATF);
}

void LPLModuleInitializer::takeAtlasIMG(const QByteArray& bytes) {
    const QImage picture = codec::tryDecodePicture(bytes);
    if (picture.isNull())
        throw Error("LPLModuleInitializer: the module's atlas picture cannot be read.");
    _assets->atlasIMGData = picture;
}

void LPLModuleInitializer::init() {
    _queue->onProgress({this, [this](double progress) { setProgress(progress); }})
        .onResourceError({this,
                          [](const QString& message, Resource* resource) {
                              problems().warn("LPLModuleInitializer",
                                              (resource ? resource->id() + ": " : QString()) + message);
                          }})
        .onCancel({this,
                   [this] {
                       // Set before the step is cancelled, so that a completion arriving
                       // afterwards is ignored by onQueueComplete().
                       _cancelled = true;
                       cancelWithError("Resource queue error.");
                   }})
        .onComplete({this, &LPLModuleInitializer::onQueueComplete});
    _queue->run();
}

void LPLModuleInitializer::onQueueComplete() {
    if (_cancelled)
        return;
    if (_errors.isEmpty())
        return completeWithSuccess();
    // One line per error: with "A" and "B" collected, the message reads "Load error:", "A" and "B"
    // on three lines.
    QString message = "Load error:";
    for (const auto& error : _errors)
        message += '\n' + error;
    completeWithError(message);
}

void LPLModuleInitializer::onDispose() {
    // The member is emptied before destroy(), so code called back from there finds no queue. The
    // assets are let go after it because the load handlers write through _assets; a cached object
    // lives on through the cache's reference.
    if (const auto queue = std::exchange(_queue, nullptr))
        queue->destroy();
    _assets = nullptr;
    ModuleInitializer::onDispose();
}

} // namespace lm::lessons
