#include "platform/runtime/desktop.h"

#include "platform/core/global.h"
#include "platform/runtime/files.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/process.h"
#include "platform/runtime/qt_relay.h"
#include "platform/runtime/window/window.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTranslator>

namespace lm::runtime {
namespace {

/// Keeps one of Qt's dialogs on the screen until it is answered or the program ends.
class OpenDialog final : public Object {
public:
    OpenDialog(QDialog* dialog, std::function<void()> onClosed) : _dialog(dialog) {
        _relay.connect(dialog, &QDialog::finished, [this, onClosed] {
            letGo();
            // The keyboard goes back to the program's window: where no window manager gives it back, the keys typed
            // next, such as Ctrl+S right after a file was opened, would reach no window at all.
            mainWindow().activate();
            onClosed();
        });
        dialog->open();
    }
    // The dialog's parent window may have taken it along.
    ~OpenDialog() override { delete _dialog; }

private:
    void construct() override { holdSelf(); }

    QPointer<QDialog> _dialog;
    QtRelay _relay{this};
};

QStringList nameFilters(const std::vector<FileFilter>& filters) {
    QStringList lines;
    for (const auto& [description, patterns] : filters) {
        // Here "*.*" would leave out the names that have no dot.
        const QString list = QString(patterns).replace("*.*", "*").replace(u';', u' ').simplified();
        lines << QStringLiteral("%1 (%2)").arg(description, list);
    }
    return lines;
}

/// Qt's dialog starts in the working folder when the one asked for is missing, and for saving then offers that
/// folder's name as the file's. A missing "Documents" is common, so start in the nearest folder that exists.
QString startingPath(const FileDialog& request) {
    const bool saves = request.kind == FileDialog::Kind::Save;
    QString folder = saves ? parentPath(request.path) : request.path;
    while (!folder.isEmpty() && !isDirectory(folder) && parentPath(folder) != folder)
        folder = parentPath(folder);
    if (folder.isEmpty() || !isDirectory(folder))
        folder = QDir::homePath();
    return saves ? resolvePath(folder, fileName(request.path)) : folder;
}

class SystemDesktop final : public Desktop {
public:
    // Qt hands an address to xdg-open and counts having started it as success, but only xdg-open's exit tells
    // whether anything took it. Where there is no desktop environment it runs the viewer in the foreground; with its
    // input and output leading nowhere, that viewer lives on when this program ends and takes xdg-open with it.
    bool openUrl(const QString& url, Callback<> nothingTookIt) override {
        const QUrl address(url);
        if (url.isEmpty() || !address.isValid() || address.scheme().isEmpty())
            return false;
        const QString opener = findProgram("xdg-open");
        if (opener.isEmpty())
            return QDesktopServices::openUrl(address);
        // Encoded, it begins with its scheme: never with a dash that would make it an option.
        const auto process =
            startProcess({.program = opener, .arguments = {address.toString(QUrl::FullyEncoded)}, .isQuiet = true});
        process->on(Process::EXIT, Owner::none(), [nothingTookIt](int code) {
            if (code != 0)
                nothingTookIt();
        });
        process->on(Process::FAILED, Owner::none(), [nothingTookIt] { nothingTookIt(); });
        return true;
    }
    bool openFile(const QString& path, Callback<> nothingTookIt) override {
        return openUrl(fileUrl(path), nothingTookIt);
    }

    QString clipboardText() const override { return QGuiApplication::clipboard()->text(); }
    void setClipboardText(const QString& text) override { QGuiApplication::clipboard()->setText(text); }

    void showFileDialog(const FileDialog& request, Callback<QString> chosen, Callback<> cancelled) override {
        const bool saves = request.kind == FileDialog::Kind::Save;
        auto* dialog = new QFileDialog(QApplication::activeWindow(), request.title, startingPath(request));
        dialog->setAcceptMode(saves ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog->setFileMode(saves ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog->setOption(QFileDialog::DontConfirmOverwrite);
        if (!request.filters.empty())
            dialog->setNameFilters(nameFilters(request.filters));
        make<OpenDialog>(dialog, [=] {
            if (dialog->result() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
                chosen(dialog->selectedFiles().first());
            else
                cancelled();
        });
    }

    void showQuestion(const Question& question, Callback<bool> answered) override {
        auto* box = new QMessageBox(QMessageBox::Question, question.title, question.text, QMessageBox::NoButton,
                                    QApplication::activeWindow());
        box->setTextFormat(Qt::PlainText);
        const QPushButton* yes = box->addButton(question.yes, QMessageBox::YesRole);
        box->setDefaultButton(box->addButton(question.no, QMessageBox::RejectRole));
        make<OpenDialog>(box, [=] { answered(box->clickedButton() == yes); });
    }
};

Global<Ref<Desktop>> current;
Global<Ref<SystemDialogs>> dialogs;

/// Qt takes itself out of the application's translators when one is destroyed.
Global<std::unique_ptr<QTranslator>> dialogTranslator;

} // namespace

Desktop& desktop() {
    if (!current)
        current = make<SystemDesktop>();
    return *current.get();
}

SystemDialogs& systemDialogs() {
    if (!dialogs)
        dialogs = make<SystemDialogs>();
    return *dialogs.get();
}

void Desktop::chooseFile(const FileDialog& dialog, Callback<QString> chosen, Callback<> cancelled) {
    SystemDialogs& shown = systemDialogs();
    ++shown._open;
    shown.dispatch(SystemDialogs::OPENED, dialog.title);
    const auto closed = [shown = ref(&shown)] {
        --shown->_open;
        shown->dispatch(SystemDialogs::CLOSED);
    };
    showFileDialog(dialog,
                   {Owner::none(),
                    [=](const QString& path) {
                        closed();
                        chosen(path);
                    }},
                   {Owner::none(), [=] {
                        closed();
                        cancelled();
                    }});
}

void Desktop::ask(const Question& question, Callback<bool> answered) {
    SystemDialogs& shown = systemDialogs();
    ++shown._open;
    shown.dispatch(SystemDialogs::OPENED, question.title);
    showQuestion(question, {Owner::none(), [shown = ref(&shown), answered](bool yes) {
                                --shown->_open;
                                shown->dispatch(SystemDialogs::CLOSED);
                                answered(yes);
                            }});
}

void setDesktop(Ref<Desktop> replacement) {
    current = std::move(replacement);
}

void setDialogLanguage(const QString& locale) {
    std::unique_ptr<QTranslator>& translator = dialogTranslator;
    if (translator)
        QCoreApplication::removeTranslator(translator.get());
    translator = std::make_unique<QTranslator>();
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QLocale(QString(locale).replace(u'-', u'_')), "qtbase", "_", folder) ||
        !QCoreApplication::installTranslator(translator.get()))
        translator.reset();
}

} // namespace lm::runtime
