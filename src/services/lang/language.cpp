/*
 * Finds the languages in a zip archive, activates one by reading its terms, and replaces the
 * archive when a newer one is downloaded. The stored archive is preferred if it passes a check;
 * otherwise the one built into the program is used. One shared catalogue holds the list, the
 * version, the active language and the digest of the last checked archive. Language::load() with
 * firstInit must fill it before the lookups can find anything.
 */
#include "services/lang/language.h"

#include "foundation/globals/path.h"
#include "foundation/util/log.h"
#include "foundation/util/string_util.h"
#include "platform/codec/digests.h"
#include "platform/codec/json.h"
#include "platform/codec/xml.h"
#include "platform/codec/zip_archive.h"
#include "platform/core/errors.h"
#include "platform/core/global.h"
#include "platform/core/property_table.h"
#include "platform/runtime/desktop.h"
#include "platform/runtime/device.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/paths.h"
#include "services/io/binary_file_handler.h"
#include "services/lang/terms.h"

namespace lm {
namespace {

// A download lands under the second name and takes over the first only after its check, so the
// stored archive stays usable until then.
constexpr const char* StoredArchive = "locale/terms.zip";
constexpr const char* DownloadedArchive = "locale/terms.zip.new";

/// What reading one language archive may take: what its entries expand to, at every read, and the values that its
/// terms become. The file itself may be no larger. The four languages that we ship take about 1 MiB of it.
constexpr qsizetype ArchiveBudget = 16 * 1024 * 1024;

// The state that all the static functions share. Lookups walk `languages` in its order, and
// `active` is what gets activated again after a download.
struct Catalogue {
    std::vector<Ref<Language>> languages;
    int version = 0;
    Ref<Language> active;
    /// The digest of the last stored archive that was checked whole; those bytes are not checked again.
    QByteArray checkedArchive;
};

Global<Catalogue> catalogue;

class LanguageArchive {
public:
    explicit LanguageArchive(QByteArray bytes) : _zip(std::move(bytes), ArchiveBudget) {}

    static QByteArray readArchive(const QString& path) {
        // The size is tested before reading, so an oversized file is not brought into memory.
        if (runtime::fileFacts(path).size > ArchiveBudget)
            throw codec::SizeError("Language: the archive is larger than a language archive may be.");
        return runtime::readFile(path);
    }

    /// Throws unless the archive offers languages and all of them can be activated. Each folder's terms are read
    /// once, however many languages name it, and an archive whose bytes passed before is not checked again.
    static LanguageArchive checked(const QString& path) {
        // The digest and the archive come from the same bytes, so what was checked is what gets
        // used even if the file changes meanwhile.
        const QByteArray bytes = readArchive(path);
        const QByteArray digest = codec::sha256(bytes);
        if (digest == catalogue->checkedArchive)
            return LanguageArchive(bytes);
        const LanguageArchive archive(bytes);
        const auto languages = archive.languages();
        if (languages.empty())
            throw Error("Language: the archive holds no language.");
        QSet<QString> folders;
        for (const auto& language : languages) {
            // Two languages that share a folder have the same terms, and reading them twice would
            // spend the budget twice.
            if (!folders.contains(language->langFolder))
                archive.termsOf(*language);
            folders.insert(language->langFolder);
        }
        // The number is not needed here; the call is made so that an entry that cannot be read
        // fails the check.
        archive.version();
        // Recorded after every test has passed, so an archive that throws on the way is checked
        // again next time.
        catalogue->checkedArchive = digest;
        Log::info("Language.checked(path)",
                  QString("%1 is sound: %2 languages.").arg(runtime::fileName(path)).arg(languages.size()));
        // What the check spent is not taken from the reading that follows.
        return LanguageArchive(bytes);
    }

    static LanguageArchive current() {
        if (const QString stored = runtime::storagePath(StoredArchive); runtime::exists(stored)) {
            try {
                return checked(stored);
            } catch (const Error& error) {
                // A bad stored archive does not stop the program: it stays where it is, and the
                // built-in one serves instead.
                Log::warning("Language.load()", "The stored language archive is ignored. " + error.message(), true);
            }
        }
        return LanguageArchive(runtime::readFile(":/lang/terms.zip"));
    }

    std::vector<Ref<Language>> languages() const {
        std::vector<Ref<Language>> found;
        for (const codec::ZipEntry& entry : _zip.entries()) {
            if (!entry.name.contains("lang.xml"))
                continue;
            qsizetype left = _zip.budget();
            const auto descriptor = codec::XmlElement::parse(_zip.read(entry), left);
            _zip.spend(_zip.budget() - left);
            Language& language = *found.emplace_back(make<Language>());
            language.id = toInt(parseNumber(descriptor.child("id").text()));
            language.name = descriptor.child("name").text().toUpper();
            language.abbreviation = descriptor.child("abbreviation").text();
            // The element is accepted under either spelling, and the first one wins when it has
            // text.
            if (language.abbreviation.isEmpty())
                language.abbreviation = descriptor.child("abreviation").text();
            // The folder keeps its closing slash: "de/lang.xml" gives "de/", to which termsOf()
            // appends "terms.json".
            language.langFolder = entry.name.left(entry.name.indexOf("lang.xml"));
        }
        // Sorted by the upper-case name, with equal names left in archive order. This order
        // decides which language a lookup meets first.
        std::ranges::stable_sort(found, {}, &Language::name);
        return found;
    }

    int version() const {
        const codec::ZipEntry* entry = _zip.find("version.txt");
        // An archive without the entry has version 0, so an update to version 1 or higher counts
        // as newer.
        return entry ? toInt(parseLeadingNumber(runtime::decodeText(_zip.read(*entry)).trimmed())) : 0;
    }

    Value termsOf(const Language& language) const {
        const QString name = language.langFolder + "terms.json";
        const QByteArray text = _zip.read(name);
        // The parser counts down a copy of the budget, and the difference is then charged to the
        // archive: 1000 before and 900 after spend 100.
        qsizetype left = _zip.budget();
        const Value terms = codec::parseJsonWithin(text, left);
        _zip.spend(_zip.budget() - left);
        if (!terms.isMap())
            throw Error("Language: " + name + " holds no JSON object.");
        return terms;
    }

private:
    codec::ZipArchive _zip;
};

// Answers the first language that matches, or null when none does.
template <class Predicate>
Ref<Language> findLanguage(Predicate matches) {
    const auto found = std::ranges::find_if(catalogue->languages, [&](const auto& each) { return matches(*each); });
    return found == catalogue->languages.end() ? nullptr : *found;
}

void download(const QString& url, const QString& path, Callback<> success) {
    BinaryFileHandler::download(url, path)->onComplete(success).onError(
        [](const QString& message) { Log::error("Language.update(version)", message); });
}

void adoptDownload() {
    const QString downloaded = runtime::storagePath(DownloadedArchive);
    try {
        // The check comes before the move, so an archive that fails it cannot replace the stored
        // one. It also records the digest, which lets the activation below pass the moved file
        // without checking it again.
        LanguageArchive::checked(downloaded);
        runtime::moveFile(downloaded, runtime::storagePath(StoredArchive));
        if (const auto active = catalogue->active)
            active->activate();
    } catch (const Error& error) {
        // A rejected download is removed, and the language in use stays active.
        runtime::tryRemovePath(downloaded);
        Log::error("Language.update(version)", error.message());
    }
}

} // namespace

QString Language::nameCapitalized() const {
    return StringUtil::capitalize(name.toLower());
}

// Turns "pt-br" into "pt_BR". An abbreviation without a hyphen is returned unchanged, and parts
// after the second are dropped.
QString Language::abbreviation2() const {
    const QStringList parts = abbreviation.split(u'-');
    return parts.size() < 2 ? abbreviation : parts[0] + u'_' + parts[1].toUpper();
}

Value Language::activate() {
    // The terms are read first: if that throws, the active language and the current terms are
    // untouched.
    const Value terms = LanguageArchive::current().termsOf(*this);
    catalogue->active = ref(this);
    Terms::parse(terms);
    runtime::setDialogLanguage(abbreviation);
    return terms;
}

const PropertyTable& Language::properties() const {
    static const PropertyTable table{Object::properties(),
                                     {property("id", &Language::id), property("name", &Language::name),
                                      property("abbreviation", &Language::abbreviation),
                                      property("active", &Language::active),
                                      property("langFolder", &Language::langFolder)}};
    return table;
}

void Language::load(const Callback<>& callback, bool firstInit) {
    const auto archive = LanguageArchive::current();
    // The list and the version are taken over only on the first load. On later calls the archive
    // is still opened before the callback runs.
    if (firstInit) {
        catalogue->languages = archive.languages();
        catalogue->version = archive.version();
    }
    callback();
}

const std::vector<Ref<Language>>& Language::AVAILABLE_LANGUAGES() {
    return catalogue->languages;
}

int Language::VERSION() {
    return catalogue->version;
}

Ref<Language> Language::getLanguageByID(int id) {
    return findLanguage([id](const Language& language) { return language.id == id; });
}

QString Language::getSystemLanguageAbbreviation() {
    // Keeps the part before the first hyphen, so "de-AT" looks for the first language whose
    // abbreviation begins with "de".
    const QString code = runtime::device().language.section(u'-', 0, 0);
    const auto match = findLanguage([&](const Language& language) { return language.abbreviation.startsWith(code); });
    // Every string starts with an empty one, so without the second test an unknown system language
    // would pick the first language in the list.
    return match && !code.isEmpty() ? match->abbreviation : "en";
}

Ref<Language> Language::forAbbreviation(const QString& abbreviation) {
    // Tries the wanted abbreviation, then the system's, then English, each as an exact match.
    // Failing these, the first language is taken, so the result is null only when the list is
    // empty.
    for (const QString& tag : {abbreviation, getSystemLanguageAbbreviation(), QStringLiteral("en")})
        if (auto match = findLanguage([&](const Language& language) { return language.abbreviation == tag; }))
            return match;
    return findLanguage([](const Language&) { return true; });
}

void Language::update(int version) {
    // An equal or older version starts no download. The file is adopted in the success callback,
    // after this call has started the transfer.
    if (version > VERSION())
        downloader()(Path::UPDATE_TERMS(), runtime::storagePath(DownloadedArchive), &adoptDownload);
}

// Returns the slot itself, so assigning to the result replaces the function that update() calls.
Language::Downloader& Language::downloader() {
    static Global<Downloader> slot{[] { return Downloader(&download); }};
    return slot;
}

} // namespace lm
