#pragma once

#include "platform/core/global.h"

namespace lm {

/// Shows a PDF document in a viewer of the device.
class IPdfHandler : public Object {
public:
    /// `failed` hears it when the document cannot be shown, which may be later, once the user has answered a question.
    virtual void open(const QString& file, Callback<> failed) = 0;
};

/// Passes the document to the system's default application.
class DesktopPdfHandler final : public IPdfHandler {
public:
    void open(const QString& file, Callback<> failed) override;
};

/// A mobile system's check of what the program may do.
class IPermissionCheck : public Object {
public:
    static constexpr int Granted = 1;

    /// 2 and 3 mean that the user has to be asked.
    virtual int check(const QString& permission) = 0;
    /// Calls back once, with the new state.
    virtual void request(const QString& permission, Callback<int> answered) = 0;
};

/// A mobile system's own PDF viewer.
class IPdfViewer : public Object {
public:
    /// False when the viewer did not start. `status` hears its first report.
    virtual bool run(const QString& file, Callback<QString> status) = 0;
};

/// Copies the document into the documents folder, where the device's viewer can read it, and shows it there.
class MobilePdfHandler final : public IPdfHandler {
public:
    /// Set by the mobile host. Without a check nothing is asked; without a viewer, opening fails.
    static inline Global<Ref<IPermissionCheck>> permissions;
    static inline Global<Ref<IPdfViewer>> viewer;

    void open(const QString& file, Callback<> failed) override;
};

struct PDFHandlerFactory {
    PDFHandlerFactory() = delete;

    /// The same opener on every call; null on a device that is neither desktop nor mobile.
    static Ref<IPdfHandler> getPdfHandler();
};

} // namespace lm
