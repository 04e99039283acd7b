#pragma once

#include "platform/core/event_dispatcher.h"

#include <QStringList>

#include <vector>

namespace lm::runtime {

struct FileFilter {
    QString description;
    QString patterns; ///< separated by ";", as in "*.jpg;*.png"
};

struct FileDialog {
    enum class Kind { Open, Save };

    Kind kind = Kind::Open;
    QString title;
    /// The folder to start in; for saving, the suggested file.
    QString path;
    std::vector<FileFilter> filters;
};

struct Question {
    QString title;
    QString text;
    QString yes;
    QString no;
};

/// What the program asks of the system's desktop. Dialogs do not block: frames go on, and the answer comes later.
class Desktop : public Object {
public:
    /// In the browser, the mail program or whatever else the system has for it. False when it could not be handed over
    /// at all; when it was, and the system then finds nothing that takes it, `nothingTookIt` follows in a later turn.
    virtual bool openUrl(const QString& url, Callback<> nothingTookIt) = 0;
    /// With the system's default application for its type; the outcomes are those of `openUrl`.
    virtual bool openFile(const QString& path, Callback<> nothingTookIt) = 0;

    virtual QString clipboardText() const = 0;
    virtual void setClipboardText(const QString& text) = 0;

    /// A save dialog does not ask before replacing a file: its caller knows the final name, and asks. While the
    /// dialog stands, `systemDialogs()` tells so.
    void chooseFile(const FileDialog& dialog, Callback<QString> chosen, Callback<> cancelled);
    void ask(const Question& question, Callback<bool> answered);

protected:
    /// The system's own dialogs; each answers exactly once.
    virtual void showFileDialog(const FileDialog& dialog, Callback<QString> chosen, Callback<> cancelled) = 0;
    virtual void showQuestion(const Question& question, Callback<bool> answered) = 0;
};

Desktop& desktop();

/// Tells when one of the system's own dialogs (a file chooser, a question) stands over the window. It has the keys
/// then, and nothing of the program beneath it should speak as if it had them.
class SystemDialogs final : public EventDispatcher {
public:
    /// With the dialog's title, which may be empty.
    static constexpr EventType<QString> OPENED{"systemDialogOpened"};
    /// Before its answer is handed on.
    static constexpr EventType<> CLOSED{"systemDialogClosed"};

    bool isOpen() const { return _open > 0; }

private:
    friend class Desktop;
    int _open = 0;
};

SystemDialogs& systemDialogs();

/// For tests; it lasts until the globals are reset. Null brings back the real one.
void setDesktop(Ref<Desktop> replacement);

/// The language of what the toolkit itself writes in the system's dialogs, such as the file chooser's labels and
/// buttons; a tag such as "de" or "pt-br". Without the toolkit's translations for it, they stay in English.
void setDialogLanguage(const QString& locale);

} // namespace lm::runtime
