#pragma once

#include "platform/display/text/text_field.h"
#include "platform/kit/buttons/button.h"
#include "platform/kit/text/text_renderer.h"

/// Ways to find things on a stage as a user would: by what is visible.
namespace lm::test {

/// Every visible `T` below an object, in drawing order.
template <class T>
std::vector<Ref<T>> findAll(const display::Container& root) {
    std::vector<Ref<T>> found;
    for (const auto& child : root.children()) {
        if (!child->visible())
            continue;
        if (const auto match = as<T>(child))
            found.push_back(match);
        if (const auto container = as<display::Container>(child))
            std::ranges::copy(findAll<T>(*container), std::back_inserter(found));
    }
    return found;
}

/// The topmost, or null.
template <class T>
Ref<T> find(const display::Container& root) {
    const auto all = findAll<T>(root);
    return all.empty() ? nullptr : all.back();
}

/// The topmost button with that label, in either case; or null.
inline Ref<kit::Button> findButton(const display::Container& root, const QString& label) {
    Ref<kit::Button> topmost;
    for (const auto& button : findAll<kit::Button>(root))
        if (button->label().compare(label, Qt::CaseInsensitive) == 0)
            topmost = button;
    return topmost;
}

/// All texts that are not empty.
inline QStringList visibleTexts(const display::Container& root) {
    QStringList texts;
    for (const auto& object : findAll<display::DisplayObject>(root)) {
        if (const auto field = as<display::TextField>(object))
            texts << field->text();
        else if (const auto renderer = as<kit::TextRenderer>(object))
            texts << renderer->text();
    }
    texts.removeAll(QString());
    return texts;
}

} // namespace lm::test
