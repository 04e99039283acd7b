#pragma once

#include "platform/codec/xml.h"
#include "platform/core/callback.h"
#include "platform/core/value.h"
#include "platform/runtime/desktop.h"

namespace lm::nembrel {

/// Loads XML documents from addresses, and reads and writes files that the user picks. Every operation answers later,
/// through its callbacks; a cancelled dialog calls none of them.
struct FileHandler {
    FileHandler() = delete;

    /// A failed download goes to `error`, when given. A document that is not well-formed, and an error of
    /// `completion`, end in an error whose text is the reason, " File:" and the address: given to `error` when there is
    /// one, raised otherwise.
    static void loadXMLFile(const QString& address, Callback<codec::XmlElement> completion,
                            Callback<QString> error = {}, Callback<qint64, qint64> progress = {});
    /// The chosen file's bytes, as they are.
    static void browseAndLoadTextFile(Callback<QByteArray> completion,
                                      const std::vector<runtime::FileFilter>& filters = {},
                                      Callback<QString> error = {}, Callback<qint64, qint64> progress = {});
    static void browseAndLoadObject(Callback<QByteArray> completion,
                                    const std::vector<runtime::FileFilter>& filters = {}, Callback<QString> error = {},
                                    Callback<qint64, qint64> progress = {}) {
        browseAndLoadTextFile(std::move(completion), filters, std::move(error), std::move(progress));
    }
    /// As UTF-8.
    static void browseAndSaveString(const QString& text, const QString& fileName, Callback<> completion,
                                    Callback<QString> error = {});
    /// In the AMF3 form.
    static void browseAndSaveObject(const Value& object, const QString& fileName, Callback<> completion,
                                    Callback<QString> error = {});
};

} // namespace lm::nembrel
