/*
 * Stands in for a web page in a desktop program: calls answer an empty value, callbacks are
 * refused with an exception and addresses go to the desktop, all through one replaceable instance
 * that is made on first use.
 */
#include "platform/runtime/page_script.h"

#include "platform/core/errors.h"
#include "platform/core/global.h"
#include "platform/runtime/desktop.h"

namespace lm::runtime {
namespace {

Global<Ref<PageScript>> current;

} // namespace

Value PageScript::call(const QString&, const std::vector<Value>&) {
    return {};
}

void PageScript::addCallback(const QString& name, DynamicCall) {
    throw Error("PageScript: there is no page to call " + name);
}

void PageScript::navigate(const QString& url, const QString&) {
    desktop().openUrl(url, {});
}

PageScript& pageScript() {
    if (!*current)
        current = make<PageScript>();
    return **current;
}

void setPageScript(Ref<PageScript> replacement) {
    current = std::move(replacement);
}

} // namespace lm::runtime
