#include "fuzz/targets.h"

#include "form_reader.h"

namespace lm::test {
namespace {

/// Reads the bytes as an urlencoded form that arrives in pieces of sizes drawn from the bytes themselves: no field
/// past the bound is kept, nor more fields or bytes than the form may hold, and a refusal stops the reading.
void readForm(const QByteArray& input) {
    constexpr std::size_t Longest = 24;
    constexpr service::FormBounds Bounds{Longest, 6, 4 * service::FormBounds::FieldCost};
    httplib::Params fields;
    service::FormReader form(fields, Bounds);
    bool isWhole = true;
    for (qsizetype at = 0; isWhole && at < input.size();) {
        const qsizetype piece = std::min<qsizetype>(1 + (quint8(input[at]) % 7), input.size() - at);
        isWhole = form.take(input.constData() + at, std::size_t(piece));
        at += piece;
    }
    if (isWhole)
        form.finish();
    std::size_t held = 0;
    for (const auto& [name, value] : fields) {
        if (name.size() > Longest || value.size() > Longest)
            qFatal("A form kept a field longer than its bound");
        held += name.size() + value.size() + service::FormBounds::FieldCost;
    }
    if (fields.size() > Bounds.mostFields || held > Bounds.largestForm)
        qFatal("A form kept more than it may hold");
    if (form.tooLongField().size() > 64)
        qFatal("A form named its overlong field at length");
}

QByteArrayList formSeeds() {
    return {"name=Noble+gases&description=%C3%A9%C3%A9&file=x",
            "a&&=&b=%zz%4&%=1",
            "name=" + QByteArray(80, 'n') + "&x=1",
            QByteArray(80, '%') + "=v",
            "a&a&a&a&a&a&a&a",
            "a=" + QByteArray(20, 'x') + "&b=" + QByteArray(20, 'y') + "&c=" + QByteArray(20, 'z')};
}

const FuzzTargets ServiceTargets{"service", {{"urlencoded_form", readForm, formSeeds}}};

} // namespace
} // namespace lm::test
