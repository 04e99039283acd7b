#include "platform/codec/json.h"

#include <nlohmann/json.hpp>

namespace lm::codec {
namespace {

using Json = nlohmann::json;

/// Builds the value straight from the parser's events.
class Builder final : public Json::json_sax_t {
public:
    Value result;

    bool null() override { return add(nullptr); }
    bool boolean(bool value) override { return add(value); }
    bool number_integer(number_integer_t value) override { return add(value); }
    bool number_unsigned(number_unsigned_t value) override { return add(value); }
    bool number_float(number_float_t value, const string_t&) override { return add(value); }
    bool string(string_t& value) override { return add(QString::fromStdString(value)); }
    bool binary(binary_t&) override { return false; }
    bool start_object(std::size_t) override { return open(Value::map()); }
    bool start_array(std::size_t) override { return open(Value::list()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& name) override {
        _key = QString::fromStdString(name);
        return true;
    }
    // The parser's own message quotes the input, which may hold a secret.
    bool parse_error(std::size_t position, const std::string&, const Json::exception&) override {
        throw FormatError("JSON: syntax error at byte " + QString::number(position));
    }

private:
    bool add(const Value& value) {
        if (_open.empty())
            result = value;
        else if (const auto list = _open.back().asList())
            list->items.push_back(value);
        else
            _open.back().set(_key, value);
        return true;
    }
    bool open(const Value& container) {
        if (_open.size() >= MaxDepth)
            throw FormatError("JSON: the value is nested too deeply");
        add(container);
        _open.push_back(container);
        return true;
    }
    bool close() {
        _open.pop_back();
        return true;
    }

    std::vector<Value> _open;
    QString _key;
};

/// Lays the text out here and not in the library, whose numbers are not in our shortest form ("1.0").
class Printer {
public:
    explicit Printer(int indent) : _indent(indent) {}

    void print(const Value& value, int depth) {
        if (depth > MaxDepth || text.size() > MaxExpandedSize)
            throw FormatError("JSON: the value is cyclic or too large");
        if (value.isList())
            printAll(value.items(), "[]", depth, [&](const Value& item) { print(item, depth + 1); });
        else if (value.isMap() || value.asObject() || value.asDictionary())
            printMembers(value, depth);
        else if (value.isNull() || (value.isNumber() && !std::isfinite(value.toNumber())))
            text += "null";
        else if (value.isNumber() || value.isBool())
            text += value.toString();
        else
            quote(value.toString());
    }

    QString text;

private:
    void printMembers(const Value& value, int depth) {
        auto members = value.members();
        std::erase_if(members, [](const auto& member) { return member.second.isUndefined(); });
        printAll(members, "{}", depth, [&](const ValueMap::Member& member) {
            quote(member.first);
            text += _indent ? ": " : ":";
            print(member.second, depth + 1);
        });
    }

    template <class Items, class PrintItem>
    void printAll(const Items& items, const char* brackets, int depth, PrintItem printItem) {
        text += brackets[0];
        for (const auto& item : items) {
            breakLine(depth + 1);
            printItem(item);
            if (&item == &items.back())
                breakLine(depth);
            else
                text += ',';
        }
        text += brackets[1];
    }

    void breakLine(int depth) {
        if (_indent)
            text += '\n' + QString(depth * _indent, ' ');
    }
    void quote(const QString& string) { text += QString::fromStdString(Json(string.toStdString()).dump()); }

    int _indent;
};

} // namespace

Value parseJson(const QByteArray& utf8) {
    Builder builder;
    Json::sax_parse(utf8.cbegin(), utf8.cend(), &builder);
    return builder.result;
}

Value tryParseJson(const QByteArray& utf8) {
    try {
        return parseJson(utf8);
    } catch (const FormatError&) {
        return {};
    }
}

QString jsonText(const Value& value, int indent) {
    Printer printer(indent);
    printer.print(value, 0);
    return printer.text;
}

} // namespace lm::codec
