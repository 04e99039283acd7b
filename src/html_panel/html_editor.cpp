#include "html_panel/html_editor.h"

#include "dialogs/feedback/toast.h"
#include "dialogs/modals/modal.h"
#include "foundation/designpatterns/notification_center.h"
#include "html_panel/editor_socket_server.h"
#include "model/records/user.h"
#include "platform/runtime/device.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/paths.h"
#include "platform/runtime/web_view.h"
#include "platform/runtime/window/application.h"
#include "services/lang/language.h"
#include "services/lang/term.h"

namespace lm {
namespace {

constexpr Millis QueueStep = 10ms;

/// The page that this program ships, written to the storage folder when the copy there differs.
QString preparePage() {
    const QString path = HTMLEditor::editorPagePath();
    const QByteArray page = runtime::readFile(":/pages/html/editors/simple-editor.html");
    if (!runtime::exists(path) || runtime::readFile(path) != page) {
        runtime::makeDirectory(runtime::parentPath(path));
        runtime::writeFile(path, page);
    }
    return runtime::fileUrl(path);
}

bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

} // namespace

QString HTMLEditor::editorPagePath() {
    return runtime::storagePath("html/editors/simple-editor.html");
}

HTMLEditor::HTMLEditor(QString editorType) : _editorType(std::move(editorType)) {}

void HTMLEditor::construct() {
    Webview::construct();
    initEditor(_editorType);
}

void HTMLEditor::initEditor(const QString&) {
    if (_editorUrl.isEmpty())
        _editorUrl = preparePage();
    setAllowWebViewShow(false);
    addCallback("quitApp", this, [](const auto&) { runtime::Application::exit(0); });
    addCallback("onEditorInit", this, [this](const auto&) { onEditorInit(); });
    addCallback("onLoadedEditorContent", this, [this](const std::vector<Value>& arguments) {
        answerContentRequests(arguments.empty() || arguments.front().isNull() ? QString()
                                                                              : arguments.front().toString());
    });
    _server = make<EditorSocketServer>();
    _server->onContentChangeCallback = {this, &HTMLEditor::onContentChange};
    _server->onSelectionChangeCallback = {this, &HTMLEditor::onSelectionChange};
    _server->onConnectedClientCallback = {this, &HTMLEditor::onConnectedClient};
    _server->onDisconnectedClientCallback = {this, &HTMLEditor::onDisconnectedClient};
    _server->onContentRefusedCallback = {this, &HTMLEditor::onContentRefused};
    _server->onDocumentTakenCallback = {this, &HTMLEditor::releaseKeys};
    _server->connect({this, &HTMLEditor::onServerStarted});
    setDebugHTMLEditor(true);
}

void HTMLEditor::onServerStarted() {
    const User& user = User::getInstance();
    const QString language = user.language() ? user.language()->abbreviation2() : QString("en");
    Webview::callJavascript("initEditor", {language, _content.isNull() || isBlank(_content), user.isBrannixUser()});
    callJavascript("editor.connectToSocket", {_server->port(), _server->channel(), _server->token()});
    callJavascript("editor.setCallback", {"onChange", "onChange"});
    callJavascript("editor.setFocus");
    callJavascript("editor.checkChangesPeriodically", {runtime::device().version.toUpper().contains("WIN"), 1000});
    loadURL(_editorUrl);
}

void HTMLEditor::callJavascript(const QString& method, std::vector<Value> arguments) {
    if (_isEditorReady)
        Webview::callJavascript(method, std::move(arguments));
    else
        _editorQueue.emplace_back(method, std::move(arguments));
}

void HTMLEditor::onEditorInit() {
    _isEditorReady = true;
    _editorDrain = after(QueueStep, &HTMLEditor::drainEditorQueue);
}

void HTMLEditor::drainEditorQueue() {
    if (_editorQueue.empty())
        return;
    auto [method, arguments] = std::move(_editorQueue.front());
    _editorQueue.pop_front();
    Webview::callJavascript(method, std::move(arguments));
    if (!_editorQueue.empty())
        _editorDrain = after(QueueStep, &HTMLEditor::drainEditorQueue);
}

void HTMLEditor::onConnectedClient() {
    _hasJoined = true;
    releaseKeys();
    if (!_content.isNull() && !_content.isEmpty())
        sendDocument(_content);
    for (const QString& html : std::exchange(_pendingInserts, {}))
        _server->insertContent(html);
    setAllowWebViewShow(true);
    dispatch(JOINED);
}

void HTMLEditor::onDisconnectedClient() {
    _hasJoined = false;
    releaseKeys();
    // The page that was asked is gone: what the program holds is the best answer left.
    answerWithoutPage();
}

void HTMLEditor::setContent(const QString& html) {
    _content = html;
    _selectedContent = QString();
    noteSentChange();
    if (_server && _server->hasClients() && _hasJoined)
        sendDocument(html);
}

void HTMLEditor::sendDocument(const QString& html) {
    _server->setContent(html);
    // What is typed from now on is for this document, but the keys reach the page by another road than the document,
    // and a busy page may take them first, typing them into the document before: they wait until the page has it.
    if (nativeView())
        nativeView()->holdKeys(true);
}

void HTMLEditor::releaseKeys() {
    if (nativeView())
        nativeView()->holdKeys(false);
}

void HTMLEditor::insertContent(const QString& html) {
    noteSentChange();
    if (_hasJoined)
        _server->insertContent(html);
    else
        _pendingInserts.push_back(html);
}

void HTMLEditor::getEditorsContent(ContentCallback callback) {
    if (!_server || !_server->hasClients() || !_hasJoined) {
        callback(_content);
        return;
    }
    _contentRequests.push_back({std::move(callback), _sentChanges, _content});
    if (!_askedAfter)
        askPage();
}

void HTMLEditor::askPage() {
    _askedAfter = _sentChanges;
    _server->getContent({this, &HTMLEditor::answerContentRequests});
    _contentTimeout = after(ContentTimeout, &HTMLEditor::answerUnanswered);
}

void HTMLEditor::answerUnanswered() {
    // Whoever waits, a save most often, goes on with what the program holds, which may lack the last keys typed: the
    // user is told so rather than left to find out.
    const bool wasWaitedFor = !_contentRequests.empty();
    const auto self = ref(this);
    answerWithoutPage();
    if (!wasWaitedFor || isDisposed())
        return;
    if (_notice < 0)
        _notice = Toast::pushMessage(term("HTML_EDITOR_NO_ANSWER"));
    _noticeEnd = after(NoticeTime, &HTMLEditor::endNotice);
}

void HTMLEditor::endNotice() {
    _noticeEnd.cancel();
    if (_notice >= 0)
        Toast::removeMessage(std::exchange(_notice, -1));
}

void HTMLEditor::answerContentRequests(const std::optional<QString>& answer) {
    // What holds the channel answered with something that is no document: that is no answer, and the document kept
    // here stays, as when nothing came in time.
    if (!answer)
        return answerUnanswered();
    const QString& content = *answer;
    _contentTimeout.cancel();
    // The page answers again: what the notice said no longer holds.
    endNotice();
    const int askedAfter = _askedAfter.value_or(_sentChanges);
    _askedAfter.reset();
    // The page answers in the order it was asked: a document set after the question does not show in the answer, and
    // a request made after that document was set waits for a question of its own.
    if (askedAfter == _sentChanges) {
        _content = content;
        _selectedContent = QString();
    }
    std::vector<ContentRequest> answered;
    std::erase_if(_contentRequests, [&](ContentRequest& request) {
        if (request.sentChanges > askedAfter)
            return false;
        answered.push_back(std::move(request));
        return true;
    });
    const auto self = ref(this);
    if (!_contentRequests.empty() && _hasJoined && _server && _server->hasClients())
        askPage();
    for (const ContentRequest& request : answered)
        request.callback(content);
}

void HTMLEditor::answerWithoutPage() {
    _contentTimeout.cancel();
    _askedAfter.reset();
    const auto self = ref(this);
    for (const ContentRequest& request : std::exchange(_contentRequests, {}))
        request.callback(request.stored);
}

void HTMLEditor::onContentChange(const QString& html) {
    _hasToldRefusal = false;
    _content = html;
    _selectedContent = QString();
    dispatch(HTMLEditorEvent::ON_CHANGE, _content);
}

void HTMLEditor::onContentRefused() {
    const auto self = ref(this);
    // A request for the document gets the one kept here rather than waiting for an answer that cannot come.
    answerWithoutPage();
    dispatch(CONTENT_REFUSED);
    if (std::exchange(_hasToldRefusal, true) || isDisposed())
        return;
    const qsizetype megabytes = EditorSocketServer::maxContentSize() / (1024 * 1024);
    Modal::alert(term("HTML_EDITOR_TOO_LONG", QString::number(megabytes)));
}

void HTMLEditor::onSelectionChange(const QString& html) {
    _selectedContent = html;
    dispatch(HTMLEditorEvent::ON_SELECTION_CHANGE, _content);
}

void HTMLEditor::clear() {
    _content = QString();
    _selectedContent = QString();
    noteSentChange();
    if (_hasJoined)
        sendDocument("");
    updateContent();
    const auto self = ref(this);
    dispatch(HTMLEditorEvent::ON_CHANGE, QString());
    dispatch(HTMLEditorEvent::ON_CLEAR_AND_CLOSE, QString());
}

void HTMLEditor::setEditMode(bool editMode) {
    if (editMode == _editMode)
        return;
    _editMode = editMode;
    callJavascript("editor.setMode", {editMode ? "edit" : "readonly"});
    if (editMode)
        setFocus();
    NotificationCenter::dispatchEvent(this, editMode ? NotificationCenter::ON_HTML_EDITOR_ENTER_EDIT_MODE
                                                     : NotificationCenter::ON_HTML_EDITOR_EXIT_EDIT_MODE);
}

void HTMLEditor::setFocus() {
    assignFocus();
    callJavascript("editor.setFocus");
}

void HTMLEditor::onStage() {
    Webview::onStage();
    if (isReady())
        callJavascript("editor.setFocus");
}

void HTMLEditor::executeAction(const QString& location) {
    if (!_editMode)
        Webview::executeAction(location);
}

void HTMLEditor::onDispose() {
    _editorDrain.cancel();
    endNotice();
    // Whoever waits for the document gets the one kept here rather than no answer ever.
    answerWithoutPage();
    _editorQueue.clear();
    _pendingInserts.clear();
    disposeAndClear(_server);
    Webview::onDispose();
}

} // namespace lm
