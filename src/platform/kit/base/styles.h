#pragma once

#include "platform/kit/base/control.h"

namespace lm::kit {

/// The functions that style controls, each once, when the control first reaches a stage.
///
/// A function serves its class and all subclasses, and every function that matches runs: the defaults, then those for a
/// class, then those for a style name, each kind in the order of registration. Registering again for the same class and
/// name replaces the function, so a constructor may do it.
class Styles final : public Object {
public:
    template <std::derived_from<Control> T>
    void setInitializer(Callback<T&> initializer, const QString& styleName = {}) {
        add(styleName.isEmpty() ? Rank::Class : Rank::Named, typeid(T), styleName, adapt(std::move(initializer)));
    }
    /// For a theme's basic look, which should fill in only what the control's maker has left unset.
    template <std::derived_from<Control> T>
    void setDefaults(Callback<T&> initializer) {
        add(Rank::Defaults, typeid(T), {}, adapt(std::move(initializer)));
    }

    void apply(Control& control) const;

private:
    enum class Rank { Defaults, Class, Named };
    struct Entry {
        Rank rank;
        const std::type_info* type;
        QString styleName;
        std::function<void(Control&)> apply;
    };

    template <class T>
    static std::function<void(Control&)> adapt(Callback<T&> initializer) {
        return [initializer](Control& control) {
            if (auto* match = dynamic_cast<T*>(&control))
                initializer(*match);
        };
    }
    void add(Rank rank, const std::type_info& type, const QString& styleName, std::function<void(Control&)> apply);

    std::vector<Entry> _entries;
};

Styles& styles();

} // namespace lm::kit
