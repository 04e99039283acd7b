/*
 * Prepares what the list tests share: stage size, focus handling, language, a session that counts
 * as online, and a local server with two pictures. Derived fixtures fill their lists from the
 * static makers here and hand in a callback that records names in the inherited `calls`, which
 * `takeCalls` reads and empties. The constructor finishes before the members of a derived fixture
 * are built, so those may rely on the server's address.
 */
#pragma once

#include "controls/focus/focus_policy.h"
#include "dialogs/dialog_fixture.h"
#include "foundation/globals/path.h"
#include "foundation/globals/session.h"
#include "model/records/module_info.h"
#include "model/records/user.h"
#include "platform/codec/images.h"
#include "platform/display/quad.h"
#include "support/test_server.h"
#include "theme/palette.h"
#include "webapi/file_lists.h"

namespace lm::test {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

/// A large window, and a reachable service whose "/red" and "/blue" are thumbnails.
class ListFixture : public DialogFixture {
public:
    static constexpr Rgb Red = 0xC03020, Blue = 0x2060C0;

    ListFixture() {
        resize(2048, 1536);
        installFocusPolicy();
        User::getInstance().setLanguageByAbbreviation("en");
        Path::setDomainServices(server.url());
        session().serviceReachable = true;
        server.answer("/red", {.body = picture(Red)});
        server.answer("/blue", {.body = picture(Blue)});
    }

    // PNG loses nothing, so a test can compare the decoded colour exactly.
    static QByteArray picture(Rgb color) {
        QImage image(484, 242, QImage::Format_RGB32);
        image.fill(QColor(color));
        return codec::encodePng(image);
    }

    /// Named "File 0", "File 1" and so on.
    static ProjectFiles projects(int count, const QString& thumbnail = {}) {
        // The files share one thumbnail address, so tests that need a different picture change a
        // single file afterwards.
        ProjectFiles files;
        for (int index = 0; index < count; ++index) {
            files.push_back(make<ProjectFile>());
            files.back()->setName(QString("File %1").arg(index));
            files.back()->thumbPath = thumbnail;
        }
        return files;
    }

    static Ref<ModuleInfo> module(const QString& name, int fileTypeId = 7) {
        const auto info = make<ModuleInfo>();
        info->id = info->name = info->className = name;
        info->fileTypeId = fileTypeId;
        return info;
    }

    /// A callback that leaves the file's name in `calls`.
    Callback<Ref<ProjectFile>> noteFile() {
        // The callback has no owner and captures the fixture, so it must not be called once the
        // fixture is gone.
        return {Owner::none(), [this](const Ref<ProjectFile>& file) { calls << file->name(); }};
    }
    QStringList takeCalls() { return std::exchange(calls, {}); }

    /// Under everything else, as the pages have it.
    void addDarkGround() { stage().addChildAt(make<display::Quad>(4000, 4000, palette::Navy), 0); }

    TestServer server;
};

} // namespace lm::test
