/*
 * Base for the web tests: sets the language to English, connects the web commands, and collects
 * the notes of the shared handlers, which run returns and clears.
 */
#pragma once

#include "dialogs/dialog_fixture.h"
#include "model/config/config.h"
#include "model/records/user.h"
#include "webapi/web_command.h"
#include "webapi/wiring.h"

namespace lm::test {

class WebFixture : public DialogFixture {
public:
    WebFixture() {
        User::getInstance().setLanguageByAbbreviation("en");
        connectWebApi();
    }

    /// Runs a command to its end, and answers what its handlers noted.
    QStringList run(const Ref<WebCommand>& command) {
        command->execute();
        EXPECT_TRUE(waitUntil([&] { return command->isDisposed(); }));
        // Time moves on a little, so that a note left just after the disposal is included.
        advance(1ms);
        return std::exchange(calls, {});
    }

    // The result is held by reference and must outlive the command.
    template <class T>
    Callback<T> keep(T& result) {
        return {Owner::none(), [&result](const T& value) { result = value; }};
    }

    const Callback<> done = note("done");
    const ErrorHandler failed{Owner::none(), [this](const QString& message) { calls << message; }};
};

} // namespace lm::test
