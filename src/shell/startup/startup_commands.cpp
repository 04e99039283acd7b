/*
 * Holds two start-up commands: one copies the packed assets into place, the other loads the
 * languages and sets the user's. The copying runs through callbacks, with one copier per archive,
 * and ends when the last has reported; a version file records that it went through without errors.
 * The loading is done within a single call.
 */
#include "shell/startup/startup_commands.h"

#include "foundation/util/log.h"
#include "model/config/config.h"
#include "model/records/user.h"
#include "platform/runtime/storage_faults.h"
#include "services/io/assets_copier.h"
#include "services/io/text_file_handler.h"
#include "services/kiln_zephyr_wrappers/file_handler.h"
#include "services/lang/language.h"
#include "shell/lumetra.h"

namespace lm {
namespace {

QString versionFile() {
    return FileHandler::applicationStorageDirectory("version.txt");
}

QString chooseLanguage() {
    Ref<Language> language = Config::LANGUAGE();
    // The configured language comes first, then the stored id, and the system's language if
    // neither leads to one.
    if (const Value id = Config::getDataByKey("language")["id"]; !language && !id.isNull())
        language = Language::getLanguageByID(id.toInt());
    return language ? language->abbreviation : Language::getSystemLanguageAbbreviation();
}

} // namespace

CMDCopyFilesAndFolders::CMDCopyFilesAndFolders(Callback<> successHandler, Callback<double> progressHandler)
    : _successHandler(std::move(successHandler)), _progressHandler(std::move(progressHandler)) {}

void CMDCopyFilesAndFolders::execute() {
    // Callers drop their reference right after this call, so the command keeps itself alive until
    // `destroy`.
    holdSelf();
    // A version file that cannot be read is set aside, and the copy that follows writes it anew.
    runtime::storageFaults().clearTheWay(versionFile());
    // Without a version file there is no content to match, so a first start is forced as well.
    const bool isForced = TextFileHandler::readContent(versionFile()) != Config::VERSION;
    QStringList archives{"lumetras_assets.zlib"};
    if (Config::IS_ONLINE_VERSION())
        archives << "modules.zlib"
                 << "resources.zlib";
    // Set before the first copier is made, since the progress handler divides by it.
    _archiveCount = archives.size();
    for (const QString& archive : archives)
        make<AssetsCopier>(archive, AssetsCopier::Handler(this, &CMDCopyFilesAndFolders::onCopierComplete),
                           AssetsCopier::Handler(this, &CMDCopyFilesAndFolders::onCopierProgress), isForced, true);
}

void CMDCopyFilesAndFolders::onCopierProgress(const Ref<AssetsCopier>& copier) {
    // With three archives, one full and the next at half, this is 1.5 / 3 = 0.5. The count goes up
    // only afterwards; otherwise a copier's full report would be counted twice.
    const double overall = (_fullReports + copier->progress()) / static_cast<double>(_archiveCount);
    if (copier->progress() == 1)
        ++_fullReports;
    _progressHandler(overall);
}

void CMDCopyFilesAndFolders::onCopierComplete(const Ref<AssetsCopier>& copier) {
    if (verbose)
        Log::print("[CMDCopyFilesAndFolders] onCopierComplete " + copier->toString());
    // The row and the error count are read before the copier is disposed.
    _logRows << copier->logRow();
    _errorFiles += copier->errorFiles();
    copier->dispose();
    if (_logRows.size() < _archiveCount)
        return;

    _progressHandler(1);
    logAssets();
    // With errors the file is left alone, so after an update it still differs from the current
    // version and the next start forces the copy again.
    if (_errorFiles == 0)
        FileHandler::writeTextFile(Config::VERSION, versionFile());
    destroy();
    _successHandler();
}

void CMDCopyFilesAndFolders::logAssets() const {
    Lumetra::Rows rows;
    for (const QString& title : AssetsCopier::logTitles()) {
        // The table is turned on its side: each title starts a row, and each copier adds its value
        // at that index. Three archives make rows of four cells, and a value missing from a
        // copier's row leaves its cell empty.
        const auto column = std::ssize(rows);
        rows.push_back({title});
        for (const QStringList& values : _logRows)
            rows.back().emplace_back(values.value(column));
    }
    Lumetra::addInitLogTable(Lumetra::createTable(rows, "Assets"));
}

CMDLoadLanguageFiles::CMDLoadLanguageFiles(Callback<> successHandler, Callback<QString> errorHandler)
    : _successHandler(std::move(successHandler)), _errorHandler(std::move(errorHandler)) {}

void CMDLoadLanguageFiles::execute() {
    try {
        Language::load();
        // The languages are loaded first, because the choice may look one up by its id.
        User::getInstance().setLanguageByAbbreviation(chooseLanguage());
    } catch (const Error& error) {
        return _errorHandler(error.message());
    }
    // Outside the `try`, so an error thrown by the handler is not reported as a failure to load.
    _successHandler();
}

} // namespace lm
