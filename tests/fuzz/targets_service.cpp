#include "fuzz/targets.h"

#include "form_reader.h"

namespace lm::test {
namespace {

/// Reads the bytes as an urlencoded form that arrives in pieces of sizes drawn from the bytes themselves: no field
/// past the bound is kept, and one that is refused stops the reading.
void readForm(const QByteArray& input) {
    constexpr std::size_t Longest = 24;
    httplib::Params fields;
    service::FormReader form(fields, Longest);
    bool isWhole = true;
    for (qsizetype at = 0; isWhole && at < input.size();) {
        const qsizetype piece = std::min<qsizetype>(1 + (quint8(input[at]) % 7), input.size() - at);
        isWhole = form.take(input.constData() + at, std::size_t(piece));
        at += piece;
    }
    if (isWhole)
        form.finish();
    for (const auto& [name, value] : fields)
        if (name.size() > Longest || value.size() > Longest)
            qFatal("A form kept a field longer than its bound");
    if (form.tooLongField().size() > 64)
        qFatal("A form named its overlong field at length");
}

QByteArrayList formSeeds() {
    return {"name=Noble+gases&description=%C3%A9%C3%A9&file=x", "a&&=&b=%zz%4&%=1",
            "name=" + QByteArray(80, 'n') + "&x=1", QByteArray(80, '%') + "=v"};
}

const FuzzTargets ServiceTargets{"service", {{"urlencoded_form", readForm, formSeeds}}};

} // namespace
} // namespace lm::test
