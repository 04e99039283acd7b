/*
 * Sends the user's consent to the legal texts and downloads the texts themselves. Consent is a
 * bare PUT whose answer is left to the base class. A download walks the answer's documents, writes
 * one file per language, and only then lets the base class hand back the success call.
 */
#include "webapi/current/legal_commands.h"

#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"

namespace lm {

CMDAcceptTermsOfUse::CMDAcceptTermsOfUse(Callback<> success, ErrorHandler error)
    : CMDAcknowledged("PUT", "/api/users/terms-and-conditions/accept/platform", std::move(success), std::move(error)) {}

CMDAcceptPrivacyPolicy::CMDAcceptPrivacyPolicy(Callback<> success, ErrorHandler error)
    : CMDAcknowledged("PUT", "/api/users/privacy-policies/accept", std::move(success), std::move(error)) {}

CMDDownloadLegalDocument::CMDDownloadLegalDocument(QString path, QString fileName, Callback<> success,
                                                   ErrorHandler error)
    : CMDAcknowledged("GET", std::move(path), std::move(success), std::move(error)), _fileName(std::move(fileName)) {}

Callback<> CMDDownloadLegalDocument::accept(const Value& answer) {
    for (const auto& document : required(answer, "data")["docs"].items()) {
        // The abbreviation becomes a folder name, so it must be a single path segment: "en" leads
        // to "docs/en/terms-of-use.html". A throw here fails the command, but documents already
        // written by earlier rounds stay on disk.
        const auto language = runtime::pathSegment(document["language"]["abbreviation"].toString());
        if (!language)
            throw Error("A document's language is no plain name");
        // The text may carry line breaks as the two characters backslash and n, which become real
        // ones here.
        runtime::writeFile(runtime::storagePath("docs/" + *language + '/' + _fileName),
                           document["text"].toString().replace("\\n", "\n").toUtf8());
    }
    return CMDAcknowledged::accept(answer);
}

CMDDownloadTermsOfUse::CMDDownloadTermsOfUse(Callback<> success, ErrorHandler error)
    : CMDDownloadLegalDocument("/api/users/terms-and-conditions/actual/platform", FileName, std::move(success),
                               std::move(error)) {}

CMDDownloadPrivacyPolicy::CMDDownloadPrivacyPolicy(Callback<> success, ErrorHandler error)
    : CMDDownloadLegalDocument("/api/users/privacy-policies/actual", FileName, std::move(success), std::move(error)) {}

} // namespace lm
