/*
 * Turns a logging call into HTML and sends it as an event on the stage. dispatch() filters by
 * level, makes sure the console exists, wraps the arguments in Node values and lets a Walk build
 * the message body together with a table of sub-logs. The links written by valueForm() are the
 * keys of that table, and the console uses them to expand an entry. dispatchCustomLevel() first
 * turns an arbitrary sender into an index in LEVELS and then takes the same path.
 */
#include "nembrel/application/log/log_dispatcher.h"

#include "foundation/util/stage_util.h"
#include "nembrel/application/log/app_logger.h"
#include "nembrel/log/log.h"
#include "platform/core/property_table.h"
#include "platform/display/native_stage.h"

#include <set>

namespace lm::nembrel {
namespace {

// Counts on across calls, so that a link names one entry among all messages the console holds.
Global<int> LOG_ID;

/// Keys and texts go into the HTML escaped, "&" too, so that the console's collapsing counts them right.
QString escaped(const QString& text) {
    QString out = text;
    // "&" has to be replaced first; done later, it would turn the "&lt;" made from "<" into
    // "&amp;lt;".
    out.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;");
    return out;
}

/// What the walk sees of a value.
struct Node {
    enum Kind { Number, Text, Bool, Record, List, Null, Snapshot, Other };
    Kind kind = Other;
    QString text;
    Value value;
    /// The value's own entries; for a snapshot, the properties read when it was taken.
    std::vector<std::pair<QString, Value>> fields;
};

QString textForm(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Undefined: return "undefined";
    case Value::Kind::Null: return "null";
    case Value::Kind::Map:
    case Value::Kind::Dictionary: return "[object Object]";
    // An object value may hold a null pointer, which reads as "null" like a real null.
    case Value::Kind::Object: return value.asObject() ? "[object " + value.asObject()->className() + "]" : "null";
    default: return value.toString();
    }
}

/// An argument that is neither a text nor a plain record stands for the moment of the call.
Node snapshot(const Value& value) {
    Node node{Node::Snapshot, textForm(value), value, {}};
    if (const auto object = value.asObject()) {
        for (const NamedProperty& property : object->properties()) {
            try {
                node.fields.emplace_back(property.name, property.get(*object));
            } catch (const std::exception&) {
                // A property that cannot be read is left out.
            }
        }
    } else if (value.isList()) {
        // A list passed directly as an argument shows its length alone, while one nested in a
        // record is listed item by item through nodeOf().
        node.fields.emplace_back("length", int(value.items().size()));
    }
    return node;
}

// Used for texts, maps and the fields found during the walk. An object met here becomes Other and
// its properties are not listed, so objects are opened only when they are arguments themselves.
Node nodeOf(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Int:
    case Value::Kind::Double: return {Node::Number, textForm(value), value, {}};
    case Value::Kind::Text: return {Node::Text, value.toString(), value, {}};
    case Value::Kind::Bool: return {Node::Bool, textForm(value), value, {}};
    case Value::Kind::Map:
    case Value::Kind::Dictionary: return {Node::Record, textForm(value), value, value.members()};
    case Value::Kind::List: {
        Node node{Node::List, textForm(value), value, {}};
        const auto items = value.items();
        for (std::size_t i = 0; i < items.size(); ++i)
            node.fields.emplace_back(QString::number(i), items[i]);
        return node;
    }
    case Value::Kind::Null:
    case Value::Kind::Undefined: return {Node::Null, textForm(value), value, {}};
    default: return {Node::Other, textForm(value), value, {}};
    }
}

QString valueForm(const Node& node, int id) {
    switch (node.kind) {
    case Node::Number: return "<font color='#65FF00'>" + node.text + "</font>";
    case Node::Text: return "<font color='#FFFF00'>\"" + escaped(node.text) + "\"</font>";
    case Node::Bool: return "<font color='#65FFFF'>" + node.text + "</font>";
    case Node::Record:
    case Node::List:
    case Node::Null:
    case Node::Snapshot:
        // The text is filled in last, so a "%1" inside it is not taken for a placeholder. What
        // follows the id is counted by AppLogger::expandOrCollapse(), which relies on this exact
        // closing markup.
        return QString("<font color='#FFFFCD'><a href='event:$logExplainObj_%1'>%2 [logID:%1]</a></font>")
            .arg(id)
            .arg(escaped(node.text));
    case Node::Other: break;
    }
    return "<font color='#FFFFCD'>" + escaped(node.text) + "</font>";
}

QString entryLine(int depth, const QString& key, const QString& form) {
    // Indents by four spaces per depth, so depth 2 starts with eight. The closing span marks the
    // entry's end for the console when it collapses a sub-log.
    return "\n<span>" + QString(4 * depth, ' ') + "|---<font color='#ffcc00'>" + escaped(key) + "</font>:" + form +
           "</span>";
}

// Gathers the results of one dispatch() call; the recursion shares its members, so a new call
// needs a new Walk.
struct Walk {
    QString headline;
    QString body;
    QHash<QString, QString> subLogs;
    QStringList traceLines;
    /// The records on the path from the arguments down, so that one that holds itself is not entered again.
    std::set<const void*> path;
    bool hasHeadline = false;

    // Gives the address of the shared container or object, or null for plain values, which cannot
    // contain themselves.
    static const void* identity(const Value& value) {
        if (const auto map = value.asMap())
            return map.get();
        if (const auto list = value.asList())
            return list.get();
        if (const auto object = value.asObject())
            return object.get();
        return nullptr;
    }

    /// The lines of one container's values.
    QString walk(const std::vector<std::pair<QString, Node>>& values, int depth) {
        QString lines;
        for (const auto& [key, node] : values) {
            // The first argument's text becomes the headline and the start of the body. For the
            // arguments "start" and 5 the body is "start" followed by one entry with key 1.
            if (depth == 1 && !hasHeadline) {
                hasHeadline = true;
                headline = node.text;
                body = headline;
            }
            traceLines.append(QString(4 * depth, ' ') + node.text);
            // Null and Other count as records too, so they take an id and get a sub-log, though an
            // empty one.
            const bool isRecord = node.kind != Node::Text && node.kind != Node::Number && node.kind != Node::Bool;
            if (isRecord && key != "toString") {
                const int id = ++*LOG_ID;
                const QString line = entryLine(depth, key, valueForm(node, id));
                // The message itself shows depths 1 and 2; deeper entries are found in the
                // sub-logs alone and appear on expanding.
                if (depth <= 2)
                    body += line;
                lines += line;
                const void* self = identity(node.value);
                QString sub;
                // A record already on the path gets an empty sub-log, which ends the recursion;
                // the console ignores a click on such an entry.
                if (!self || !path.contains(self)) {
                    if (self)
                        path.insert(self);
                    std::vector<std::pair<QString, Node>> fields;
                    const bool listsFields = node.kind != Node::Other;
                    if (listsFields)
                        for (const auto& [name, field] : node.fields)
                            fields.emplace_back(name, nodeOf(field));
                    // The nested lines go into the sub-log of this id and not into the returned
                    // lines, so each level can be expanded separately.
                    sub = walk(fields, depth + 1);
                    // Taken off again so that the same record, held twice side by side, is listed
                    // both times.
                    if (self)
                        path.erase(self);
                }
                subLogs.insert("$logExplainObj_" + QString::number(id), sub);
            } else {
                // While the first argument is handled the body is still just its text, so a plain
                // first argument is not repeated below the headline.
                if (key.isEmpty() || key == "toString" || node.text == body)
                    continue;
                const QString line = entryLine(depth, key, valueForm(node, 0));
                if (depth <= 2)
                    body += line;
                lines += line;
            }
        }
        return lines;
    }
};

// Compares loosely: two texts must be identical, but if one side is a number the other is read as
// one, so "3" equals 3, a blank text equals 0 and "abc" equals no number. Other pairs are compared
// by their text forms.
bool sameLevel(const Value& entry, const Value& sender) {
    const auto asNumber = [](const Value& value) -> std::optional<double> {
        if (value.isNumber())
            return value.toNumber();
        if (value.isText()) {
            const QString trimmed = value.toString().trimmed();
            if (trimmed.isEmpty())
                return 0.0;
            bool isNumber = false;
            const double number = trimmed.toDouble(&isNumber);
            return isNumber ? std::optional(number) : std::nullopt;
        }
        return std::nullopt;
    };
    if (entry.isText() && sender.isText())
        return entry.toString() == sender.toString();
    if (entry.isNumber() || sender.isNumber()) {
        const auto a = asNumber(entry), b = asNumber(sender);
        return a && b && *a == *b;
    }
    return textForm(entry) == textForm(sender);
}

} // namespace

const EventName& ApplicationLogEvent::typeOf(int level) {
    // The position in the array is the level, so 2 gives ERROR; a negative level or one from 6 up
    // gives CUSTOM_LEVEL.
    static const std::array<const EventName*, 6> types{&NONE, &FATAL, &ERROR, &WARNING, &INFO, &DEBUG};
    return level >= 0 && level < 6 ? *types[level] : CUSTOM_LEVEL;
}

int LogDispatcher::lastLogId() {
    return *LOG_ID;
}

QString LogDispatcher::callerOf(const std::source_location& where) {
    QString function = QString::fromUtf8(where.function_name());
    // Must go before the cut at the first "(", since this marker contains one itself.
    function.remove("(anonymous namespace)::");
    // "void lm::nembrel::Application::setScene(const QString &)" gives "nembrel.Application::setScene()".
    const qsizetype open = function.indexOf('(');
    if (open >= 0)
        function.truncate(open);
    // Keeps what follows the last space, which drops the return type.
    function = function.section(' ', -1);
    if (function.startsWith("lm::"))
        function.remove(0, 4);
    const qsizetype last = function.lastIndexOf("::");
    QString shown = last < 0 ? function : function.left(last).replace("::", ".") + "::" + function.mid(last + 2);
    // The "[file:line]" part goes to the trace; dispatch() cuts it off at the "[" for the
    // console's title.
    return shown + "()" + QString("[%1:%2]").arg(QString::fromUtf8(where.file_name())).arg(where.line());
}

void LogDispatcher::dispatchCustomLevel(const Value& sender, const QString& caller, const std::vector<Value>& args) {
    // Tested before the search, so that a sender is not added to LEVELS while logging is off.
    if (!*ACTIVE || *LOG_FILTER == 0)
        return;
    int level = -1;
    // The search does not stop at a match, so the last equal entry decides the level.
    for (int i = 0; i < int(LEVELS->size()); ++i)
        if (sameLevel((*LEVELS)[i], sender))
            level = i;
    if (level < 0) {
        // A new sender is appended and its index becomes its level, from which AppLogger::show()
        // also takes the name of the new button.
        LEVELS->push_back(sender);
        level = int(LEVELS->size()) - 1;
    }
    dispatch(caller, level, args);
}

void LogDispatcher::dispatch(const QString& caller, int level, const std::vector<Value>& args) {
    // A filter of 3 lets levels up to 3 through and drops 4 and above.
    if (*LOG_FILTER < level || !*ACTIVE)
        return;
    // Called for its effect: the console registers its listeners when it is added to the stage,
    // which has to happen before the event is sent.
    AppLogger::getInstance();
    const QString known = caller.isEmpty() ? "+++++" : caller;
    const QString shownCaller = known.section('[', 0, 0);

    std::vector<std::pair<QString, Node>> values;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const Value& arg = args[i];
        values.emplace_back(QString::number(i), arg.isText() || arg.isMap() ? nodeOf(arg) : snapshot(arg));
    }
    Walk walk;
    // Depth 1 is where the headline is taken. The returned lines are not needed, as the body has
    // collected them.
    walk.walk(values, 1);
    const QString title = "<font color='#FFCC66'>" + shownCaller + "</font>";
    if (*TRACE)
        trace(known + (walk.traceLines.isEmpty() ? QString() : "\n" + walk.traceLines.join('\n')));
    auto message = Message::create(title + "\n" + walk.body, level);
    message->subMessages = walk.subLogs;
    display::NativeStage& stage = StageUtil::STAGE.get().get() ? *StageUtil::STAGE.get().get() : display::nativeStage();
    stage.dispatchEvent(ApplicationLogEvent(ApplicationLogEvent::typeOf(level), message));
}

QString green(const QString& text) {
    return "<font color=\"#66cc00\">" + text + "</font>";
}

QString yellow(const QString& text) {
    return "<font color=\"#ffcc00\">" + text + "</font>";
}

} // namespace lm::nembrel
