#pragma once

#include "html_panel/webview.h"
#include "platform/core/callback.h"

#include <optional>

namespace lm {

class EditorSocketServer;

/// The rich-text editor page of the program in a web view, joined to the program by a channel of its own on a local
/// message server. The program never reads the document: it keeps the last one it set or the page reported, hands it
/// to the page and tells its owner of the page's changes (HTMLEditorEvent::ON_CHANGE).
///
/// A document set before the page joined its channel waits and goes over when it has. The page is shown only from
/// then on. Links of the document are carried out only outside edit mode.
class HTMLEditor : public Webview {
public:
    using ContentCallback = Callback<QString>;

    /// The page has joined its channel and shows.
    static constexpr EventType<> JOINED{"joined"};
    /// The page's document has grown too large to take: the one kept before stays, and the user has been told, once
    /// until a document of the page comes through again.
    static constexpr EventType<> CONTENT_REFUSED{"contentRefused"};

    /// How long a request for the document waits for the page before it gets the stored one.
    static constexpr Millis ContentTimeout = 5s;
    /// How long the user is told that a request went unanswered, unless the page answers again sooner.
    static constexpr Millis NoticeTime = 10s;

    explicit HTMLEditor(QString editorType = "simple");

    /// Null for none.
    void setContent(const QString& html);
    const QString& getContent() const { return _content; }
    const QString& getSelectedContent() const { return _selectedContent; }
    /// Calls back with the page's document, at once with the stored one while no page is connected. Every request
    /// that waits is answered, at the latest after `ContentTimeout`, when the page goes away or when the editor is
    /// disposed; without the page's answer, with the document stored when it was made, and after the time limit, or
    /// an answer that is no text, the user is told that the text kept is the one the page sent last. A request gets the
    /// document as the page held it then: never one that the page sent before a later `setContent`, nor one set after
    /// it.
    void getEditorsContent(ContentCallback callback);
    void getContentAsync(ContentCallback callback) { getEditorsContent(std::move(callback)); }
    /// Inserts at the page's caret; waits for the page to join when it has not yet.
    void insertContent(const QString& html);
    /// Empties the document; dispatches ON_CHANGE and ON_CLEAR_AND_CLOSE, both with null.
    void clear();

    bool editMode() const { return _editMode; }
    virtual void setEditMode(bool editMode);
    virtual void setFocus();

    /// Until the page reports that its editor is ready, calls wait.
    void callJavascript(const QString& method, std::vector<Value> arguments = {}) override;

    bool debugHTMLEditor() const { return isLogging("htmleditor"); }
    void setDebugHTMLEditor(bool on) { setLogChannel("htmleditor", on); }

    /// Where the page lies, in the storage folder.
    static QString editorPagePath();

protected:
    void construct() override;
    void onDispose() override;

    virtual void initEditor(const QString& editorType);
    /// The page joined the channel.
    virtual void onConnectedClient();
    virtual void onDisconnectedClient();
    virtual void onContentChange(const QString& html);
    virtual void onContentRefused();
    virtual void onSelectionChange(const QString& html);
    virtual void onEditorInit();

    void onStage() override;
    void executeAction(const QString& location) override;

    const Ref<EditorSocketServer>& channelServer() const { return _server; }

private:
    void onServerStarted();
    void drainEditorQueue();
    /// A request for the document, with the changes sent to the page before it and what to answer without the page.
    struct ContentRequest {
        ContentCallback callback;
        int sentChanges;
        QString stored;
    };

    /// Counts a change of the document that the program makes and sends the page.
    void noteSentChange() { ++_sentChanges; }
    /// Sends the page a document, and holds what is typed until the page has it.
    void sendDocument(const QString& html);
    void releaseKeys();
    void askPage();
    /// None when what came back was not a document.
    void answerContentRequests(const std::optional<QString>& answer);
    void answerWithoutPage();
    /// The page has not answered within `ContentTimeout`, or answered with no document: every request that waits gets
    /// the document kept when it was made, and the user is told so.
    void answerUnanswered();
    void endNotice();

    QString _editorType;
    QString _editorUrl;
    QString _content;
    QString _selectedContent;
    bool _editMode = true;
    bool _isEditorReady = false;
    bool _hasJoined = false;
    bool _hasToldRefusal = false;
    std::deque<std::pair<QString, std::vector<Value>>> _editorQueue;
    std::vector<ContentRequest> _contentRequests;
    /// The changes of the document that the program has sent the page, and how many of them the answer on its way
    /// follows; none while no answer is on its way.
    int _sentChanges = 0;
    std::optional<int> _askedAfter;
    std::vector<QString> _pendingInserts;
    Ref<EditorSocketServer> _server;
    Timer _editorDrain;
    Timer _contentTimeout;
    /// The toast's message telling of an unanswered request, while it shows.
    int _notice = -1;
    Timer _noticeEnd;
};

} // namespace lm
