#pragma once

#include <httplib.h>

#include <string>

namespace lm::service {

/// Reads an urlencoded form a piece at a time, as it arrives, into the fields of a request: a field longer than the
/// bound (a name or a value, in bytes once decoded) is refused as soon as it is past it, so that it is never held
/// whole. Whatever it was handed before the refusal stays in the fields.
class FormReader {
public:
    FormReader(httplib::Params& fields, std::size_t longestField) : _fields(fields), _longest(longestField) {}

    /// False once a field is too long; nothing more is to be taken then.
    bool take(const char* data, std::size_t length);
    /// Ends the last field; false when it is too long.
    bool finish() { return endField(); }
    /// The name of the field that was too long, decoded and cut to a few characters, which may leave it empty.
    const std::string& tooLongField() const { return _tooLong; }

private:
    bool endField();
    bool refuse();

    httplib::Params& _fields;
    const std::size_t _longest;
    std::string _name, _value, _tooLong;
    bool _isInValue = false;
};

} // namespace lm::service
