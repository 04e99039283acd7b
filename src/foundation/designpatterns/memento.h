#pragma once

#include "platform/core/object.h"

#include <QRectF>
#include <optional>

namespace lm {

/// A saved state. Each originator has its own subclass, which releases what it holds in `onDispose`.
class IMemento : public Object {};

/// Something that can save its state and return to it.
class IOriginator {
public:
    virtual ~IOriginator() = default;

    virtual QString id() const = 0;
    virtual void setId(const QString& id) = 0;

    /// The caller owns the memento. A canvas captures only `region` when one is given; other originators ignore it.
    virtual Ref<IMemento> getMemento(std::optional<QRectF> region = {}) = 0;
    /// Takes only mementos of the originator's own class, and does not keep them.
    virtual void restoreFromMemento(const Ref<IMemento>& memento) = 0;
};

} // namespace lm
