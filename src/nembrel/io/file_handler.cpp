/*
 * Joins the desktop's file dialogs and `Fetch` to the XML parser, the AMF3 encoder and the file
 * writer. Loading passes through `Fetch::bytes`, whether the address comes from the caller or from
 * a dialog. Both save methods first turn their content into bytes and then share one helper that
 * asks for a path and writes. No state is kept between calls; what a later step needs travels in
 * the lambdas' captures.
 */
#include "nembrel/io/file_handler.h"

#include "nembrel/io/fetch.h"
#include "platform/codec/amf3.h"
#include "platform/core/errors.h"
#include "platform/runtime/files.h"

namespace lm::nembrel {
namespace {

void save(const QByteArray& bytes, const QString& fileName, Callback<> completion, Callback<QString> error) {
    runtime::desktop().chooseFile(
        {.kind = runtime::FileDialog::Kind::Save, .title = {}, .path = fileName, .filters = {}},
        Callback<QString>(Owner::none(),
                          [bytes, completion, error](const QString& path) {
                              // `completion` stays outside the guarded part, so its own exceptions
                              // are not taken for a failed write.
                              try {
                                  runtime::writeFile(path, bytes);
                              } catch (const std::exception& failure) {
                                  error(QString::fromUtf8(failure.what()));
                                  return;
                              }
                              completion();
                          }),
        {});
}

} // namespace

void FileHandler::loadXMLFile(const QString& address, Callback<codec::XmlElement> completion, Callback<QString> error,
                              Callback<qint64, qint64> progress) {
    Fetch::bytes(address,
                 Callback<QByteArray>(Owner::none(),
                                      [address, completion, error](const QByteArray& bytes) {
                                          QString failure;
                                          try {
                                              completion(codec::XmlElement::parse(bytes));
                                              return;
                                          } catch (const std::exception& problem) {
                                              // Only the text leaves the handler, so `error` is
                                              // called outside the try block and its exceptions
                                              // are not caught here. The reason "bad tag" for
                                              // skin.xml becomes "bad tag File:skin.xml".
                                              failure = QString::fromUtf8(problem.what()) + " File:" + address;
                                          }
                                          // This throw happens in the later turn that delivers the
                                          // bytes, so a try block around the call to `loadXMLFile`
                                          // does not catch it.
                                          if (!error)
                                              throw Error(failure);
                                          error(failure);
                                      }),
                 error, progress);
}

void FileHandler::browseAndLoadTextFile(Callback<QByteArray> completion,
                                        const std::vector<runtime::FileFilter>& filters, Callback<QString> error,
                                        Callback<qint64, qint64> progress) {
    // The picked path goes through `Fetch::bytes`, so its size limit and its refusal of folders
    // hold here too.
    runtime::desktop().chooseFile(
        {.kind = runtime::FileDialog::Kind::Open, .title = {}, .path = {}, .filters = filters},
        Callback<QString>(Owner::none(), [completion, error, progress](
                                             const QString& path) { Fetch::bytes(path, completion, error, progress); }),
        {});
}

void FileHandler::browseAndSaveString(const QString& text, const QString& fileName, Callback<> completion,
                                      Callback<QString> error) {
    save(text.toUtf8(), fileName, std::move(completion), std::move(error));
}

void FileHandler::browseAndSaveObject(const Value& object, const QString& fileName, Callback<> completion,
                                      Callback<QString> error) {
    // Encoding runs before the dialog opens: later changes to the object don't reach the file, and
    // an exception from the encoder goes to the caller, not to `error`.
    save(codec::encodeAmf3(object), fileName, std::move(completion), std::move(error));
}

} // namespace lm::nembrel
