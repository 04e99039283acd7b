/*
 * Builds a text table from cells that are turned into text as they are added. toString first has
 * settleColumns fix the widths, then puts the title, headers, rows and bottom line together; print
 * sends that text to the log. Rendering is not read-only: settleColumns pads the stored headers
 * and may add a row, and totalWidth does so too.
 */
#include "foundation/util/table_log.h"

#include "foundation/util/log.h"
#include "foundation/util/string_util.h"
#include "platform/core/property_table.h"

#include <numeric>

namespace lm {
namespace {

const QString NullCell = QStringLiteral("null");

QString cellText(const Value& value) {
    if (value.isNull())
        return NullCell;
    if (const auto object = value.asObject())
        return "[object " + object->className() + ']';
    return value.isMap() ? "[object Object]" : value.toString();
}

QString orBlank(const QString& text) {
    return text.isEmpty() ? " " : text;
}

QString lineOf(const QString& pattern, qsizetype width) {
    const QString unit = orBlank(pattern);
    // Rounds up to whole patterns, so a line may run past the width: "=-=" at width 10 is repeated
    // 4 times and gives 12 characters. orBlank keeps the divisor above 0.
    return unit.repeated((width + unit.size() - 1) / unit.size());
}

QString aligned(const QString& text, qsizetype width, TableLog::Alignment alignment) {
    const qsizetype free = std::max<qsizetype>(width - text.size(), 0);
    // An odd space in the middle goes to the right: 5 free give 2 before and 3 after. A text wider
    // than the column is left whole.
    const qsizetype before = alignment == TableLog::RIGHT ? free : alignment == TableLog::CENTER ? free / 2 : 0;
    return (QString(before, ' ') + text).leftJustified(width);
}

TableLog::Alignment alignmentAt(const std::vector<TableLog::Alignment>& alignments, std::size_t column) {
    return column < alignments.size() ? alignments[column] : TableLog::LEFT;
}

} // namespace

void TableLog::Style::setCharTitleTopBottomBorder(const QString& border) {
    // An empty border becomes a blank here, so this setter gives a blank line; only an empty
    // charTitleTopBorder set directly leaves the line out.
    charTitleTopBorder = charTitleBottomBorder = orBlank(border);
}

void TableLog::printData(const Value& data, const QString& title) {
    TableLog table;
    table.setHeaders({"Key", "Value"});
    // Parsed before the title is set, because the type name stands in for a missing title. A list
    // yields no name and then prints without a title.
    const QString typeName = table.parseData(data);
    table.title = title.isEmpty() ? typeName : title;
    table.print(true, true);
}

void TableLog::addRow(const std::vector<Value>& cells) {
    QStringList& row = _rows.emplace_back();
    std::ranges::transform(cells, std::back_inserter(row), cellText);
}

QString TableLog::parseData(const Value& data) {
    if (const auto object = data.asObject()) {
        for (const auto& property : object->properties())
            if (property.get)
                addRow({property.name, property.get(*object)});
        return object->className();
    }
    if (const auto list = data.asList()) {
        addRow({"length", list->items.size()});
        return {};
    }
    for (const auto& [key, value] : data.members())
        addRow({key, value});
    return "Object";
}

void TableLog::setTableStyle(const QString& name) {
    if (name == "default") {
        resetStyles();
    } else if (name == "light") {
        // Changes just these fields, so other style settings made earlier remain; "default" resets
        // them all.
        style.charRowSeparator = style.charHeaderTableSeparator = style.charTitleBottomBorder = "-";
        style.charTitleTopBorder = style.tableBottomBorder = " ";
        style.useColumnSeparator = style.useRowSeparator = false;
    }
}

void TableLog::reset() {
    // The title, minimumWidth and style stay as they are.
    clear();
    _headers.clear();
    _headersAligns.clear();
    _aligns.clear();
    _titleAlign = CENTER;
}

QString TableLog::toString() {
    const Widths columns = settleColumns();
    if (columns.empty())
        return "Table is empty.";
    const qsizetype width = widthOf(columns);
    QStringList lines = titleLines(width);
    if (!_headers.isEmpty())
        lines << _headers.join(columnGap()) << lineOf(style.charHeaderTableSeparator, width);
    for (const QStringList& row : _rows) {
        lines << rowLine(row, columns);
        // Compares addresses, so that an equal row earlier in the table is not taken for the last
        // one, whose line has no crossings.
        if (style.useRowSeparator)
            lines << (&row == &_rows.back() ? lineOf(style.charRowSeparator, width) : rowSeparatorLine(columns));
    }
    lines << lineOf(style.tableBottomBorder, width);
    return lines.join('\n');
}

QString TableLog::print(bool emptyLineAtStart, bool emptyLineAtEnd) {
    const QString text = toString();
    Log::print((emptyLineAtStart ? "\n" : "") + text + (emptyLineAtEnd ? "\n" : ""));
    return text;
}

int TableLog::totalWidth() {
    return static_cast<int>(widthOf(settleColumns()));
}

/// Measures and widens the columns, and pads the headers to them.
TableLog::Widths TableLog::settleColumns() {
    // Headers alone still make a table: this blank row stays in _rows, and rows added later come
    // below it.
    if (_rows.empty() && !_headers.isEmpty())
        _rows.emplace_back(_headers.size(), " ");
    const qsizetype count = _rows.empty() ? 0 : std::max(_rows.front().size(), _headers.size());
    if (count == 0)
        return {};

    Widths columns;
    for (qsizetype i = 0; i < count; ++i) {
        qsizetype& width = columns.emplace_back(_headers.value(i).size());
        // A missing cell counts as "null", four characters, because rowLine prints that word in
        // its place. Cells beyond the column count are not shown.
        for (const QStringList& row : _rows)
            width = std::max(width, row.value(i, NullCell).size());
    }

    // Widens to the minimum or to the title plus 4, whichever is larger. Three columns of 4 with
    // gaps of 3 take 18; a minimum of 26 leaves 8, so each gets 2 and the last the remaining 2.
    const qsizetype target = std::max<qsizetype>(minimumWidth, title.isEmpty() ? 0 : title.size() + 4);
    const qsizetype missing = std::max<qsizetype>(target - widthOf(columns), 0);
    for (qsizetype& width : columns)
        width += missing / count;
    columns.back() += missing % count;

    if (!_headers.isEmpty()) {
        _headers.resize(count);
        for (qsizetype i = 0; i < count; ++i)
            _headers[i] = aligned(_headers[i], columns[i], alignmentAt(_headersAligns, i));
    }
    return columns;
}

qsizetype TableLog::widthOf(const Widths& columns) const {
    if (columns.empty())
        return 0;
    return std::reduce(columns.begin(), columns.end()) + (std::ssize(columns) - 1) * columnGap().size();
}

QString TableLog::columnGap() const {
    return style.useColumnSeparator ? ' ' + orBlank(style.charColumnSeparator) + ' ' : QString(' ');
}

QStringList TableLog::titleLines(qsizetype width) const {
    QStringList lines;
    if (title.isEmpty())
        return lines;
    if (!style.charTitleTopBorder.isEmpty())
        lines << lineOf(style.charTitleTopBorder, width);
    lines << aligned(title, width, _titleAlign);
    // Without headers this line is also the one above the rows, so it takes the header separator.
    lines << lineOf(_headers.isEmpty() ? style.charHeaderTableSeparator : style.charTitleBottomBorder, width);
    return lines;
}

QString TableLog::rowLine(const QStringList& row, const Widths& columns) const {
    QStringList cells;
    for (qsizetype i = 0; i < std::ssize(columns); ++i)
        cells << aligned(nembrel::StringUtil::trim(row.value(i, NullCell)), columns[i], alignmentAt(_aligns, i));
    return cells.join(columnGap());
}

QString TableLog::rowSeparatorLine(const Widths& columns) const {
    const QString separator = orBlank(style.charRowSeparator);
    QStringList pieces;
    for (const qsizetype width : columns)
        pieces << lineOf(separator, width);
    // With one-character settings this is 3 wide like the column gap, so the crossings stand under
    // the column separators.
    return pieces.join(style.useColumnSeparator ? separator + orBlank(style.charRowColumnIntersection) + separator
                                                : separator);
}

} // namespace lm
