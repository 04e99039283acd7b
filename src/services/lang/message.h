#pragma once

#include "services/lang/text_table.h"

namespace lm {

/// The sentences shown to the user, in the active language: `Message::FILE_SAVE_ERROR()`.
struct Message {
    Message() = delete;

    static TextTable& table();
    static void parse(const std::vector<Translation>& messages) { table().parse(messages); }

#define LM_ENTRY(name) static constexpr TableEntry<Message> name{#name};
#include "services/lang/message_entries.inc"
#undef LM_ENTRY

    static constexpr TableEntry<Message> MODULES_FILES_TEMPLATE{"$MODULES_FILES"};
    static QString MODULES_FILES(const QString& moduleName) {
        return MODULES_FILES_TEMPLATE().replace("@app", moduleName);
    }
};

} // namespace lm
