#pragma once

#include "platform/display/texture/texture_atlas.h"

namespace lm::display {

/// Textures, atlases and XML documents by name. Everyone who asks for a name gets the same texture; a later addition
/// under a name replaces the earlier one.
class AssetManager : public Object {
public:
    /// Makes every SVG, PNG and JPEG below a folder (also an embedded one) known by its path below the folder, and
    /// by every shorter end of that path, without the extension: "input/hint/mouse", "hint/mouse" and "mouse". A
    /// shortened path never displaces a shorter whole one. Files are read at first use; for `scale` see `Texture`.
    void addFolder(const QString& folder, double scale = 1);
    void addTexture(const QString& name, Ref<Texture> texture);
    void removeTexture(const QString& name);
    /// Its regions are found by `getTexture` too.
    void addTextureAtlas(const QString& name, Ref<TextureAtlas> atlas);
    /// The textures that its regions had replaced come back.
    void removeTextureAtlas(const QString& name);

    /// Each answers null for an unknown name. A file that cannot be read is reported as a warning and gives null.
    Ref<Texture> getTexture(const QString& name);
    Ref<TextureAtlas> getTextureAtlas(const QString& name) const;
    bool hasTexture(const QString& name) const { return _textures.contains(name); }
    /// Says that every picture which the program asks for should be here, so that a miss goes to
    /// `missingTextureHandler`.
    void expectEveryName() { _expectsEveryName = true; }
    /// Sorted by name.
    QStringList textureNames(const QString& prefix = {}) const;
    std::vector<Ref<Texture>> getTextures(const QString& prefix);

protected:
    void onDispose() override;

private:
    struct Entry {
        QString path;
        double scale = 1;
        Ref<Texture> texture;
    };

    std::map<QString, std::shared_ptr<Entry>> _textures;
    std::map<QString, Ref<TextureAtlas>> _atlases;
    /// By atlas: what each of its regions replaced, or null.
    std::map<QString, decltype(_textures)> _replaced;
    bool _expectsEveryName = false;
};

/// Hears the names that such a manager lacks. Empty in the program, which shows nothing in their place; tests fail.
Callback<QString>& missingTextureHandler();

} // namespace lm::display
