#include "services/io/pdf_handlers.h"

#include "foundation/util/log.h"
#include "foundation/util/system.h"
#include "platform/core/errors.h"
#include "platform/runtime/desktop.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"

#include <QDebug>

namespace lm {
namespace {

constexpr const char* StoragePermission = "onStoragePermissionState";

void copyAndShow(const QString& file, const Callback<>& failed) {
    const QString copy = runtime::documentsPath(runtime::fileName(file));
    try {
        runtime::copyFile(file, copy);
    } catch (const Error& error) {
        Log::error("MobilePdfHandler.open(file)", error.message());
        return failed();
    }
    const auto trace = [](const QString& status) { qDebug().noquote() << status; };
    if (!MobilePdfHandler::viewer || !MobilePdfHandler::viewer->run(copy, trace))
        failed();
}

} // namespace

void DesktopPdfHandler::open(const QString& file, Callback<> failed) {
    if (!runtime::desktop().openFile(file, failed))
        failed();
}

void MobilePdfHandler::open(const QString& file, Callback<> failed) {
    const int state = permissions ? permissions->check(StoragePermission) : IPermissionCheck::Granted;
    if (state != 2 && state != 3)
        return copyAndShow(file, failed);
    const auto goOn = [file, failed](int answer) {
        answer == IPermissionCheck::Granted ? copyAndShow(file, failed) : failed();
    };
    permissions->request(StoragePermission, {Owner::none(), goOn});
}

Ref<IPdfHandler> PDFHandlerFactory::getPdfHandler() {
    static Global<Ref<IPdfHandler>> handler;
    if (!handler && System::isDesktop())
        handler = make<DesktopPdfHandler>();
    else if (!handler && MobileUtil::isTablet())
        handler = make<MobilePdfHandler>();
    return handler;
}

} // namespace lm
