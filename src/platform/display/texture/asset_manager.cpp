/*
 * Maps names to shared entries that hold either a ready texture or the path of a file still to be
 * read. Adding a folder only records paths; the first lookup reads the file and stores the outcome
 * in the entry, which all names of that file share. Adding an atlas puts its regions into the same
 * map and saves the entries they displace, so that removing it can put them back.
 */
#include "platform/display/texture/asset_manager.h"

#include "platform/core/errors.h"
#include "platform/core/global.h"

#include <QDirIterator>

namespace lm::display {
namespace {

Global<Callback<QString>> onMissingTexture;

} // namespace

Callback<QString>& missingTextureHandler() {
    return *onMissingTexture;
}

void AssetManager::addFolder(const QString& folder, double scale) {
    QStringList paths;
    for (QDirIterator files(folder, {"*.svg", "*.png", "*.jpg", "*.jpeg"}, QDir::Files, QDirIterator::Subdirectories);
         files.hasNext();)
        paths.append(files.next());
    // The deepest go first, so that shallower files keep their names.
    std::ranges::sort(paths, std::greater(), [](const QString& path) { return std::pair(path.count('/'), path); });
    // At equal depth the paths run in descending order, so "a/x.png" is entered after "b/x.png"
    // and takes the name "x".
    for (const QString& path : paths) {
        const auto entry = std::make_shared<Entry>(Entry{path, scale, nullptr});
        for (QString name = QDir(folder).relativeFilePath(path).section('.', 0, -2); !name.isEmpty();
             name = name.section('/', 1))
            _textures[name] = entry;
    }
}

void AssetManager::addTexture(const QString& name, Ref<Texture> texture) {
    _textures[name] = std::make_shared<Entry>(Entry{.texture = std::move(texture)});
}

void AssetManager::removeTexture(const QString& name) {
    _textures.erase(name);
}

void AssetManager::addTextureAtlas(const QString& name, Ref<TextureAtlas> atlas) {
    // Without this, adding an atlas again would save its own earlier regions as the entries to
    // restore.
    removeTextureAtlas(name);
    for (const QString& region : atlas->names()) {
        // A name unknown until now is saved as null, which tells removeTextureAtlas to erase it.
        _replaced[name][region] = _textures[region];
        addTexture(region, atlas->getTexture(region));
    }
    _atlases[name] = std::move(atlas);
}

void AssetManager::removeTextureAtlas(const QString& name) {
    for (const auto& [region, former] : _replaced[name]) {
        if (former)
            _textures[region] = former;
        else
            removeTexture(region);
    }
    _replaced.erase(name);
    _atlases.erase(name);
}

Ref<Texture> AssetManager::getTexture(const QString& name) {
    const auto found = _textures.find(name);
    if (found == _textures.end()) {
        if (_expectsEveryName && !name.isEmpty())
            missingTextureHandler()(name);
        return nullptr;
    }
    const auto entry = found->second;
    // Emptying the path before the read makes this the only attempt: a file that fails is reported
    // once, and later calls return null without a warning.
    if (const QString path = std::exchange(entry->path, {}); !path.isEmpty()) {
        try {
            entry->texture = Texture::fromFile(path, entry->scale);
        } catch (const Error& error) {
            problems().warn("AssetManager.getTexture()", path + ": " + error.message());
        }
    }
    return entry->texture;
}

Ref<TextureAtlas> AssetManager::getTextureAtlas(const QString& name) const {
    return _atlases.contains(name) ? _atlases.at(name) : nullptr;
}

QStringList AssetManager::textureNames(const QString& prefix) const {
    QStringList result;
    // Names with a common prefix are neighbours in the sorted map, so the walk can stop at the
    // first mismatch.
    for (auto entry = _textures.lower_bound(prefix); entry != _textures.end() && entry->first.startsWith(prefix);
         ++entry)
        result.append(entry->first);
    return result;
}

// A file known by several matching names appears once for each of them.
std::vector<Ref<Texture>> AssetManager::getTextures(const QString& prefix) {
    std::vector<Ref<Texture>> result;
    for (const QString& name : textureNames(prefix))
        if (auto texture = getTexture(name))
            result.push_back(std::move(texture));
    return result;
}

void AssetManager::onDispose() {
    _textures.clear();
    _atlases.clear();
    _replaced.clear();
    Object::onDispose();
}

} // namespace lm::display
