/*
 * Splits a form at each `&` and at a field's first `=`, wherever the pieces are cut, since the
 * unfinished name and value wait in members between calls.
 */
#include "form_reader.h"

namespace lm::service {

bool FormReader::take(const char* data, std::size_t length) {
    for (const char byte : std::string_view(data, length)) {
        if (byte == '&') {
            if (!endField())
                return false;
        } else if (byte == '=' && !_isInValue) {
            // Only the first `=` divides: "a=b=c" is the name "a" with the value "b=c".
            _isInValue = true;
        } else {
            std::string& part = _isInValue ? _value : _name;
            part += byte;
            // A byte of the field takes at most three characters of the form.
            if (part.size() > 3 * _bounds.longestField)
                return refuse();
        }
    }
    return true;
}

bool FormReader::endField() {
    // The empty stretch in "a&&b" is no field, but a lone "=" counts as one, with an empty name.
    if (!_name.empty() || _isInValue) {
        std::string name = httplib::detail::decode_url(_name, true);
        std::string value = httplib::detail::decode_url(_value, true);
        _held += name.size() + value.size() + FormBounds::FieldCost;
        if (name.size() > _bounds.longestField || value.size() > _bounds.longestField ||
            ++_count > _bounds.mostFields || _held > _bounds.largestForm)
            return refuse();
        _fields.emplace(std::move(name), std::move(value));
    }
    _name.clear();
    _value.clear();
    _isInValue = false;
    return true;
}

bool FormReader::refuse() {
    constexpr std::size_t Shown = 64;
    // 192 raw characters are enough for 64 decoded bytes, even when each is written as `%XX`.
    _tooLong = httplib::detail::decode_url(_name.substr(0, 3 * Shown), true).substr(0, Shown);
    return false;
}

} // namespace lm::service
