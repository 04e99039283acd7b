#pragma once

#include "services/lang/text_table.h"

namespace lm {

/// The short texts of the interface, in the active language: `Word::CANCEL()`.
struct Word {
    Word() = delete;

    static TextTable& table();
    static void parse(const std::vector<Translation>& words) { table().parse(words); }

#define LM_ENTRY(name) static constexpr TableEntry<Word> name{#name};
#include "services/lang/word_entries.inc"
#undef LM_ENTRY
};

} // namespace lm
