#pragma once

#include "platform/core/value.h"

#include <QStringList>

namespace lm {

/// A plain-text table with a title, headers and lines drawn in ordinary characters. The first row fixes the number of
/// columns.
class TableLog {
public:
    enum Alignment { LEFT, CENTER, RIGHT };

    /// An empty text counts as a blank, except in `charTitleTopBorder`, where it leaves that line out.
    struct Style {
        QString charColumnSeparator = "|";
        QString charRowSeparator = "-";
        QString charHeaderTableSeparator = "=";
        QString charRowColumnIntersection = "+";
        QString charTitleTopBorder = "-";
        QString charTitleBottomBorder = "-";
        QString tableBottomBorder = "-";
        bool useColumnSeparator = true;
        bool useRowSeparator = false;

        void setCharTitleTopBottomBorder(const QString& border);
    };

    static TableLog createTable() { return {}; }
    /// Prints the members of a value as a table of keys and values.
    static void printData(const Value& data, const QString& title = {});

    void setHeaders(QStringList headers) { _headers = std::move(headers); }
    void setHeadersAlignment(std::vector<Alignment> alignments) { _headersAligns = std::move(alignments); }
    void setColumnsAlignment(std::vector<Alignment> alignments) { _aligns = std::move(alignments); }
    void setTitleAlignment(Alignment alignment) { _titleAlign = alignment; }

    /// `addRow({"Build", version})`
    void addRow(const std::vector<Value>& cells);
    /// Adds a row for each member of a map or property of an object, and answers the name of its type.
    QString parseData(const Value& data);

    /// "default" or "light"; any other name changes nothing.
    void setTableStyle(const QString& name);
    void resetStyles() { style = {}; }
    /// Drops the rows.
    void clear() { _rows.clear(); }
    /// Drops the rows, the headers and all alignments.
    void reset();

    /// No line break ends the text. Headers keep the width that they were rendered at.
    QString toString();
    QString print(bool emptyLineAtStart = false, bool emptyLineAtEnd = false);
    int totalWidth();

    QString title;
    int minimumWidth = 0;
    Style style;

private:
    using Widths = std::vector<qsizetype>;

    Widths settleColumns();
    qsizetype widthOf(const Widths& columns) const;
    QString columnGap() const;
    QStringList titleLines(qsizetype width) const;
    QString rowLine(const QStringList& row, const Widths& columns) const;
    QString rowSeparatorLine(const Widths& columns) const;

    QStringList _headers;
    std::vector<Alignment> _headersAligns;
    std::vector<Alignment> _aligns;
    Alignment _titleAlign = CENTER;
    std::vector<QStringList> _rows;
};

} // namespace lm
