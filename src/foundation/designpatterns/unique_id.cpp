/*
 * Joins the installation id, the key and a running counter into one string.
 */
#include "foundation/designpatterns/unique_id.h"

namespace lm {
namespace {

Global<std::uint32_t> counter;

} // namespace

QString UNIQUE_ID::create(const QString& key) {
    const QString installation = *installationId ? (*installationId)() : QString();
    // Installation "A", key "b" and counter 7 give "A0b07"; the counter then moves on to 8.
    return installation + '0' + key + '0' + QString::number((*counter)++);
}

} // namespace lm
