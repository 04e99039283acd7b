/*
 * Keeps the style functions sorted by rank, so that one pass runs the general ones first and the
 * more specific ones can overwrite what they set.
 */
#include "platform/kit/base/styles.h"

#include "platform/core/global.h"

namespace lm::kit {

void Styles::add(Rank rank, const std::type_info& type, const QString& styleName, std::function<void(Control&)> apply) {
    const auto same = std::ranges::find_if(_entries, [&](const Entry& entry) {
        return entry.rank == rank && *entry.type == type && entry.styleName == styleName;
    });
    // A replaced function keeps its place in the list; a new one goes behind the last of its rank.
    if (same != _entries.end())
        same->apply = std::move(apply);
    else
        _entries.insert(std::ranges::upper_bound(_entries, rank, {}, &Entry::rank),
                        {rank, &type, styleName, std::move(apply)});
}

void Styles::apply(Control& control) const {
    // A copy, because an initializer may make controls whose constructors register more.
    for (const Entry& entry : std::vector(_entries))
        if (entry.styleName.isEmpty() || control.hasStyleName(entry.styleName))
            entry.apply(control);
}

Styles& styles() {
    return singleton<Styles>();
}

} // namespace lm::kit
