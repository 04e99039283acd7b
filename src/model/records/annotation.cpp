#include "model/records/annotation.h"

#include "foundation/util/string_util.h"
#include "platform/core/property_table.h"
#include "services/lang/term.h"

namespace lm {

Annotation::Annotation() : title(term("WITHOUT_TITLE")) {}

bool Annotation::isEmpty() const {
    return StringUtil::isEmpty(text);
}

bool Annotation::hasTitle() const {
    return !StringUtil::isEmpty(title) && title != term("WITHOUT_TITLE");
}

Ref<Annotation> Annotation::clone() const {
    auto copy = make<Annotation>();
    for (const auto& member : Annotation::properties())
        member.set(*copy, member.get(*this));
    copy->posX = copy->posY = Unset;
    return copy;
}

Ref<Annotation> Annotation::from(const Value& value) {
    if (auto note = value.asObject<Annotation>())
        return note;
    // An object of another class is something else; only one without a class, that holds a text, is a note.
    const auto map = value.asMap();
    if (!map || !map->alias.isEmpty() || !map->contains("text"))
        return nullptr;
    auto note = make<Annotation>();
    for (const auto& [name, member] : *map)
        if (const NamedProperty* property = note->properties().find(name))
            property->set(*note, member);
    return note;
}

const PropertyTable& Annotation::properties() const {
    static const PropertyTable table{Object::properties(),
                                     {
                                         property("x", &Annotation::x),
                                         property("y", &Annotation::y),
                                         property("title", &Annotation::title),
                                         property("text", &Annotation::text),
                                         property("fontSize", &Annotation::fontSize),
                                         property("fontColor", &Annotation::fontColor),
                                         property("width", &Annotation::width),
                                         property("height", &Annotation::height),
                                         property("useRelativePositions", &Annotation::useRelativePositions),
                                         property("posX", &Annotation::posX),
                                         property("posY", &Annotation::posY),
                                     }};
    return table;
}

} // namespace lm
