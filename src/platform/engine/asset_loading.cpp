/*
 * Loads assets in time slices. load picks the first parser whose test accepts the data and binds
 * it to a token, whose runSlice calls proceed until time runs out, the parser pauses, an error
 * appears or the work is done. Assets go into the library under the token's namespace and are
 * announced by events. The library owns its running tokens while they refer back to it weakly, so
 * finish and onDispose both take the token off the running list.
 */
#include "platform/engine/asset_loading.h"

#include "platform/codec/images.h"
#include "platform/core/clock.h"
#include "platform/core/global.h"
#include "platform/engine/material.h"
#include "platform/engine/mesh.h"

#include <QDir>
#include <QFile>

namespace lm::engine {
namespace {

Global<std::vector<std::pair<QString, Ref<AssetLibrary>>>> libraries;

} // namespace

bool Parser::hasTime() const {
    return Clock::now().count() < _sliceEnd;
}

void Parser::finalizeAsset(const Ref<Asset>& asset, const QString& name) {
    if (!asset)
        return;
    if (!name.isEmpty())
        asset->setName(name);
    const Ref<LoaderToken> token = _token.lock();
    if (!token)
        return;
    // Stored before the events go out, so a listener already finds the asset in the library.
    if (const Ref<AssetLibrary> library = token->_library.lock())
        library->_assets.emplace_back(token->_namespace, asset);
    token->dispatch(LoaderToken::ASSET_COMPLETE, asset);
    if (const auto mesh = as<Mesh>(asset))
        token->dispatch(LoaderToken::MESH_COMPLETE, mesh);
}

void Parser::reportError(const QString& message) {
    // A null string means no error yet; the first message stays and later ones are dropped.
    if (_error.isNull())
        _error = message;
}

void Parser::addDependency(Dependency dependency) {
    _pending.push_back(std::move(dependency));
}

QSize Parser::pictureSize(const Dependency& dependency) const {
    const Ref<LoaderToken> token = _token.lock();
    const Ref<AssetLibrary> library = token ? token->_library.lock() : nullptr;
    return library ? library->pictureSize(dependency) : QSize();
}

void LoaderToken::start() {
    // Posted rather than called, so the caller of load can add listeners to the token before the
    // first slice runs.
    Clock::post({this, &LoaderToken::runSlice});
}

void LoaderToken::runSlice() {
    const Ref<AssetLibrary> library = _library.lock();
    // A posted turn may arrive after the token has finished or the library has gone.
    if (_finished || !library)
        return;
    _parser->_sliceEnd = Clock::now().count() + library->sliceMilliseconds;
    Parser::Step step = Parser::Step::MoreToDo;
    try {
        while (step == Parser::Step::MoreToDo && !_parser->_paused && _parser->_error.isNull()) {
            step = _parser->proceed();
            // Checked after the step, so each slice makes some progress even when the time allowed
            // is tiny.
            if (!_parser->hasTime())
                break;
        }
    } catch (const std::exception& error) {
        _parser->reportError(QString::fromUtf8(error.what()));
    }
    // An error outranks Done, so a last step that reports one still ends in LOAD_ERROR.
    if (!_parser->_error.isNull())
        return finish(_parser->_error);
    if (step == Parser::Step::Done)
        return finish({});
    Clock::post(_parser->_paused ? Callback<>{this, &LoaderToken::resolveDependencies}
                                 : Callback<>{this, &LoaderToken::runSlice});
}

void LoaderToken::resolveDependencies() {
    const Ref<AssetLibrary> library = _library.lock();
    if (_finished || !library)
        return;
    // Taken out of the parser first, so dependencies added by the callbacks below go to a new list
    // and do not disturb this loop.
    const std::vector<Dependency> pending = std::exchange(_parser->_pending, {});
    for (const Dependency& dependency : pending) {
        const QImage image = library->decode(dependency);
        // A missing picture does not end the load by itself; the parser is told and may carry on
        // or report an error.
        if (image.isNull())
            _parser->dependencyFailed(dependency);
        else
            _parser->dependencyResolved(dependency, make<Texture>(image));
    }
    _parser->_paused = false;
    Clock::post({this, &LoaderToken::runSlice});
}

void LoaderToken::finish(const QString& error) {
    // Only the first call gets through, so a token raises at most one closing event.
    if (std::exchange(_finished, true))
        return;
    // The running list may hold the last reference; this one keeps the token alive through the
    // dispatch.
    const Ref<LoaderToken> self = ref(this);
    if (const Ref<AssetLibrary> library = _library.lock())
        std::erase(library->_running, self);
    if (error.isNull())
        dispatch(RESOURCE_COMPLETE);
    else
        dispatch(LOAD_ERROR, error);
}

void LoaderToken::onDispose() {
    // Makes a slice that is already posted return without touching the parser.
    _finished = true;
    if (const Ref<AssetLibrary> library = _library.lock())
        std::erase(library->_running, ref(this));
    EventDispatcher::onDispose();
}

Ref<AssetLibrary> AssetLibrary::instance(const QString& name) {
    auto& known = libraries.get();
    for (const auto& [each, library] : known) {
        if (each == name)
            return library;
    }
    // The first request for a name creates its library; later requests share it.
    return known.emplace_back(name, make<AssetLibrary>()).second;
}

void AssetLibrary::enableParser(FormatTest test, ParserMaker maker) {
    // Registering the same pair again changes nothing. Order matters, since load takes the first
    // test that accepts.
    if (std::ranges::find(_parsers, std::pair{test, maker}) == _parsers.end())
        _parsers.emplace_back(test, maker);
}

Ref<LoaderToken> AssetLibrary::load(const QByteArray& data, const QString& assetNamespace) {
    const auto chosen = std::ranges::find_if(_parsers, [&](const auto& parser) { return parser.first(data); });
    if (chosen == _parsers.end())
        return nullptr;
    auto token = make<LoaderToken>();
    token->_parser = chosen->second();
    token->_parser->_data = data;
    token->_parser->_token = token;
    token->_library = ref(this);
    token->_namespace = assetNamespace;
    // Keeps the token alive while it loads, even if the caller drops the returned reference.
    _running.push_back(token);
    token->start();
    return token;
}

std::vector<Ref<Asset>> AssetLibrary::assets(const QString& assetNamespace) const {
    std::vector<Ref<Asset>> found;
    for (const auto& [space, asset] : _assets) {
        if (space == assetNamespace)
            found.push_back(asset);
    }
    return found;
}

void AssetLibrary::removeNamespace(const QString& assetNamespace, bool dispose) {
    // Disposal waits until the list is settled, so code that runs during it cannot alter _assets
    // in the middle of the erase.
    std::vector<Ref<Asset>> removed;
    std::erase_if(_assets, [&](const auto& entry) {
        if (entry.first != assetNamespace)
            return false;
        removed.push_back(entry.second);
        return true;
    });
    if (dispose) {
        for (const Ref<Asset>& asset : removed)
            asset->dispose();
    }
}

namespace {

/// The bytes of a dependency, read from below the folder when it names a file; null when they cannot be had.
QByteArray bytesOf(const Dependency& dependency, const QString& folder) {
    // A null path marks embedded data. An empty path is not null: it goes on to safePathBelow,
    // which refuses it.
    if (dependency.path.isNull())
        return dependency.data;
    const QString path = safePathBelow(folder, dependency.path);
    QFile file(path);
    if (path.isNull() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

QImage AssetLibrary::decode(const Dependency& dependency) const {
    return codec::tryDecodePicture(bytesOf(dependency, picturesFolder), maxPictureBytes);
}

QSize AssetLibrary::pictureSize(const Dependency& dependency) const {
    const std::optional<codec::PictureHeader> header = codec::readPictureHeader(bytesOf(dependency, picturesFolder));
    // The sides are compared first, so decodedBytes is asked only for sizes within the limit.
    // Pixels are not decoded here.
    if (!header || header->size.width() > codec::MaxPictureSide || header->size.height() > codec::MaxPictureSide ||
        header->decodedBytes() > maxPictureBytes)
        return {};
    return header->size;
}

QString safePathBelow(const QString& folder, const QString& relative) {
    // Refusals come back as a null string, which callers must test for.
    if (folder.isEmpty() || relative.isEmpty() || relative.contains(QChar(0)))
        return {};
    QString path = relative;
    // Done before the checks, so that "..\a" splits into segments and its ".." is found.
    path.replace('\\', '/');
    // The colon test also turns away drive letters and Qt's embedded ":/" paths.
    if (path.startsWith('/') || QDir::isAbsolutePath(path) || path.contains(':'))
        return {};
    // Empty parts vanish, and only a whole ".." segment is refused: "maps//a..b.png" below "pics"
    // gives "pics/maps/a..b.png".
    const QStringList segments = path.split('/', Qt::SkipEmptyParts);
    if (segments.isEmpty() || segments.contains(".."))
        return {};
    return QDir(folder).filePath(segments.join('/'));
}

} // namespace lm::engine
