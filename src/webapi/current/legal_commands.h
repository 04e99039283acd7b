/*
 * Declares the commands for accepting and for downloading the terms of use and the privacy policy.
 * The two downloads differ just in address and file name, while their common base does the
 * storing.
 */
#pragma once

#include "webapi/current/account_commands.h"

namespace lm {

class CMDAcceptTermsOfUse final : public CMDAcknowledged {
public:
    CMDAcceptTermsOfUse(Callback<> success, ErrorHandler error);
};

class CMDAcceptPrivacyPolicy final : public CMDAcknowledged {
public:
    CMDAcceptPrivacyPolicy(Callback<> success, ErrorHandler error);
};

/// Stores a legal document in every language that the service has, as "docs/<language>/<file name>".
class CMDDownloadLegalDocument : public CMDAcknowledged {
protected:
    CMDDownloadLegalDocument(QString path, QString fileName, Callback<> success, ErrorHandler error);

private:
    Callback<> accept(const Value& answer) override;

    // The same in every language; the folder tells the languages apart.
    QString _fileName;
};

class CMDDownloadTermsOfUse final : public CMDDownloadLegalDocument {
public:
    // Being static, it can be passed to the base constructor before this object's own part exists.
    static constexpr auto FileName = "terms-of-use.html";
    CMDDownloadTermsOfUse(Callback<> success, ErrorHandler error);
};

class CMDDownloadPrivacyPolicy final : public CMDDownloadLegalDocument {
public:
    static constexpr auto FileName = "privacy-policy.html";
    CMDDownloadPrivacyPolicy(Callback<> success, ErrorHandler error);
};

} // namespace lm
