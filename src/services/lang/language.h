#pragma once

#include "platform/core/value.h"

#include <functional>

namespace lm {

namespace display {
class Texture;
}

/// One language of the language archive. The archive is "locale/terms.zip" in the storage folder once a sound one has
/// been downloaded, and the built-in copy until then. Stored under the class alias "Language".
class Language final : public Object {
public:
    int id = 0;
    QString name;         ///< in the language itself, in capitals
    QString abbreviation; ///< its tag, such as "pt-br"
    bool active = false;  ///< free for views to use
    QString langFolder;   ///< inside the archive, with its trailing "/"

    QString nameCapitalized() const;
    /// "pt_BR" for "pt-br".
    QString abbreviation2() const;
    QString toString() const { return "Language: " + abbreviation; }

    const Ref<display::Texture>& thumbnail() const { return _thumbnail; }
    void setIcon(Ref<display::Texture> thumbnail) { _thumbnail = std::move(thumbnail); }

    /// Applies this language's terms (see `Terms::parse`) and returns them. Throws, changing nothing, when the archive
    /// has none for it. Use `User::setLanguage` to change the user's language.
    Value activate();

    const PropertyTable& properties() const override;

    /// Reads the archive and, with `firstInit`, lists its languages and its version; then calls back, before returning.
    static void load(const Callback<>& callback = {}, bool firstInit = true);

    /// Sorted by name; empty until the first `load`.
    static const std::vector<Ref<Language>>& AVAILABLE_LANGUAGES();
    static int VERSION();

    static Ref<Language> getLanguageByID(int id);
    /// The tag of the listed language that matches the system's, or "en".
    static QString getSystemLanguageAbbreviation();
    /// The listed language with that tag; failing that the system's, then English, then the first. Null when none is
    /// listed.
    static Ref<Language> forAbbreviation(const QString& abbreviation);

    /// When `version` is newer than the archive's, fetches the service's archive and, if that is sound, stores it and
    /// applies the active language again.
    static void update(int version);

    /// How `update` fetches an address into a file. It starts as a plain download; the application puts the web API's
    /// download command in its place.
    using Downloader = std::function<void(const QString& url, const QString& path, Callback<> success)>;
    static Downloader& downloader();

private:
    Ref<display::Texture> _thumbnail;
};

} // namespace lm
