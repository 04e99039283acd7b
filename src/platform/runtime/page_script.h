#pragma once

#include "platform/core/class_registry.h"

namespace lm::runtime {

/// The script interface of a web page that hosts the program. A desktop program has none: `isAvailable()` is false,
/// calls answer undefined, and a named browser window is the system's browser. Tests put a page of their own in place.
class PageScript : public Object {
public:
    virtual bool isAvailable() const { return false; }
    /// Calls a page function or evaluates an expression by name; undefined when there is no page or the page fails.
    virtual Value call(const QString& function, const std::vector<Value>& arguments = {});
    /// Lets the page call a function of the program under a name.
    virtual void addCallback(const QString& name, DynamicCall function);
    /// Opens an address in the browser window of that name.
    virtual void navigate(const QString& url, const QString& window);
};

PageScript& pageScript();
/// For tests; null brings back the desktop's.
void setPageScript(Ref<PageScript> replacement);

} // namespace lm::runtime
