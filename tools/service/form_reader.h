#pragma once

#include <httplib.h>

#include <string>

namespace lm::service {

/// What a form may hold: each field, their number, and what they take together in memory.
struct FormBounds {
    /// A name or a value, in bytes once decoded.
    std::size_t longestField;
    std::size_t mostFields;
    /// The decoded bytes of every field together, with `FieldCost` for each.
    std::size_t largestForm;

    /// What keeping one field costs beside its bytes, so that a form of many empty fields is held to its bound too.
    static constexpr std::size_t FieldCost = 128;
};

/// Reads an urlencoded form a piece at a time, as it arrives, into the fields of a request: a field longer than its
/// bound, one field too many, or a form that takes too much memory is refused as soon as it is past the bound, so that
/// it is never held whole. Whatever it was handed before the refusal stays in the fields.
class FormReader {
public:
    FormReader(httplib::Params& fields, const FormBounds& bounds) : _fields(fields), _bounds(bounds) {}

    /// False once the form is past a bound; nothing more is to be taken then.
    bool take(const char* data, std::size_t length);
    /// Ends the last field; false when it is past a bound.
    bool finish() { return endField(); }
    /// The name of the field at which the form went past its bound, decoded and cut to a few characters, which may
    /// leave it empty.
    const std::string& tooLongField() const { return _tooLong; }

private:
    bool endField();
    bool refuse();

    httplib::Params& _fields;
    const FormBounds _bounds;
    std::string _name, _value, _tooLong;
    bool _isInValue = false;
    std::size_t _count = 0;
    std::size_t _held = 0;
};

} // namespace lm::service
