#include "server.h"

namespace lm::service {
namespace {

// The connect area and the sharing page: the user's projects, each a link that asks the program to open it, and a
// link that closes the page. The program reads such links as actions ("http://event$" and a name), which its web
// engine cannot follow, so a small script hands each followed link to it as written.
constexpr const char* LinkScript = R"(
document.addEventListener("click", function (event) {
  var link = event.target.closest ? event.target.closest("a") : null;
  if (!link) return;
  event.preventDefault();
  var message = JSON.stringify({ method: "__link__", arguments: [link.getAttribute("href")] });
  console.info((navigator.platform.indexOf("Win") >= 0 ? "#tuoba:" : "tuoba:") + btoa(encodeURIComponent(message)));
}, true);
)";

constexpr const char* Style = R"(
body { margin: 0; font-family: "Open Sans", "Liberation Sans", sans-serif; color: #303B50; background: #FFFFFF; }
header { display: flex; align-items: center; justify-content: space-between; padding: 24px 32px;
         background: #264367; color: #FFFFFF; }
h1 { margin: 0; font-size: 28px; font-weight: 600; }
header a { color: #FFFFFF; border: 2px solid #FFFFFF; border-radius: 8px; padding: 8px 18px; text-decoration: none; }
ul { list-style: none; margin: 24px 32px; padding: 0; }
li a { display: block; padding: 16px 20px; margin-bottom: 8px; border: 2px solid #C9D3DE; border-radius: 8px;
       color: #2F7AC6; text-decoration: none; font-size: 20px; }
li a:hover { background: #DCEBF8; }
p { margin: 24px 32px; font-size: 18px; color: #8CA0B6; }
)";

QString escaped(const QString& text) {
    return text.toHtmlEscaped();
}

/// The page's texts in the user's language; English for any other.
struct Words {
    const char* connectTitle;
    const char* shareTitle;
    const char* close;
    const char* noFiles;
    const char* shareIntro;
};

Words wordsFor(int languageId) {
    switch (languageId) {
    case 1:
        return {"Conectar", "Compartilhar", "Fechar", "Você ainda não tem projetos.",
                "Estes projetos serão compartilhados:"};
    case 3:
        return {"Verbinden", "Teilen", "Schließen", "Sie haben noch keine Projekte.", "Diese Projekte werden geteilt:"};
    case 4: return {"Conectar", "Compartir", "Cerrar", "Aún no tiene proyectos.", "Se compartirán estos proyectos:"};
    default: return {"Connect", "Share", "Close", "You have no projects yet.", "These projects will be shared:"};
    }
}

void connectPage(Server& server, Call& call) {
    // The token travels in the address here, since a web view cannot add headers; it is checked like any other.
    const Value user = server.accounts.userOfToken(call.pathPart(1));
    const Words words = wordsFor(user["language_id"].toInt());
    QStringList shared;
    for (const QString& id : call.text("files").split(u',', Qt::SkipEmptyParts))
        if (bool isNumber = false; id.toInt(&isNumber) > 0 && isNumber)
            shared << id;
    const bool isSharing = call.query().contains("files=");

    QString items;
    const auto files = server.database.rows(
        "SELECT id, name FROM files WHERE owner_id = ? AND kind = 'project' ORDER BY modified DESC, id DESC",
        {user["id"]});
    for (const Value& file : files) {
        const QString id = QString::number(file["id"].toInt());
        if (isSharing && !shared.contains(id))
            continue;
        items += QStringLiteral("<li><a href=\"http://event$openFile_%1\">%2</a></li>\n")
                     .arg(id, escaped(file["name"].toString()));
    }
    const QString title = isSharing ? words.shareTitle : words.connectTitle;
    const QString intro = isSharing ? QStringLiteral("<p>%1</p>").arg(words.shareIntro) : QString();
    const QString body = items.isEmpty() ? QStringLiteral("<p>%1</p>").arg(words.noFiles) : "<ul>\n" + items + "</ul>";
    const QString page =
        QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title><style>%2</style></head>"
                       "<body><header><h1>%1</h1><a href=\"http://event$closeConnect\">%3</a></header>%4%5"
                       "<script>%6</script></body></html>")
            .arg(escaped(title), Style, escaped(words.close), intro, body, LinkScript);
    call.send(page.toUtf8(), "text/html; charset=utf-8");
}

void projectFile(Server& server, Call& call) {
    const Value user = call.user();
    const Value file = server.files.findProjectById(user, call.pathPart(1).toInt());
    call.send(server.files.read(user, file["hash"].toString(), "content").content);
}

} // namespace

void addConnectRoutes(Server& server) {
    using enum Server::Method;
    server.addRoutes(Dialect::Current, {{Get, "/connect/api/([0-9A-Za-z_-]+)/([a-z]+)", connectPage},
                                        {Get, "/files/([0-9]+)", projectFile}});
}

} // namespace lm::service
