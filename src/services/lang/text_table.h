#pragma once

#include <QHash>
#include <QStringList>

#include <vector>

namespace lm {

struct Translation {
    QString term;
    QString value;
};

/// A fixed set of named texts: what `Word` and `Message` are made of. Names are matched exactly.
class TextTable {
public:
    /// The entries start with their built-in defaults. `reportPath` is relative to the storage folder.
    TextTable(QString title, QStringList names, QString reportPath);

    const QStringList& names() const { return _names; }
    /// The null text when there is no such entry.
    QString text(const QString& name) const { return _texts.value(name); }
    /// Does nothing when there is no such entry.
    void setText(const QString& name, const QString& text);

    /// Sets the named entries. Unless the list is as long as the table, the entries that it lacks are reported in a
    /// file.
    void parse(const std::vector<Translation>& translations);

private:
    QString _title;
    QStringList _names;
    QString _reportPath;
    QHash<QString, QString> _texts;
};

/// Names one entry of `Table`; calling it gives the entry's current text.
template <class Table>
struct TableEntry {
    const char* name;

    QString operator()() const { return Table::table().text(QLatin1String(name)); }
};

} // namespace lm
