#pragma once

#include "model/errors/error_data.h"
#include "webapi/web_command.h"

namespace lm {

/// The base of the current web API's commands. An answer is a success when its "code" is 0 or 200.
///
/// The headers, the token among them, and a plain path's base address are those of the moment of construction.
class CMDAPI : public WebCommand {
public:
    /// Each running command fails as if its connection had broken, or is just disposed.
    static void cancelActiveCommandsWithError();
    static void cancelActiveCommandsWithoutErrors();

    /// What came with an error status; nothing when there was no body.
    std::optional<ErrorData> errorData() const;
    /// The service's own text, or else the general one.
    QString errorMessage() const override;
    QString serviceReason() const override;
    bool namesSession() const override;
    int errorCode() const;

    /// Prints the address on the console.
    bool showURL = false;

protected:
    CMDAPI(const char* method, QString path, ErrorHandler error);

    void setJsonData(const Value& data);

    Callback<> onRequestError(const QString& errorText) override;
    QString address() const override;
    bool isSuccess(const Value& answer) const override;
    QString offlineMessage() const override;

    QString apiDomain;
    QString apiPath;
    /// The path is below "/api/v2" of the base address current at `execute`.
    bool useApiV2 = false;

private:
    void printDiagnosis(const ErrorData& error) const;

    Value _jsonData;
};

} // namespace lm
