#pragma once

#include "periodic_table/model/basic_data_list.h"
#include "platform/engine/math.h"

#include <functional>

namespace lm::kelvorn {

class DataController;
class Element;

/// The cell of one record: its column and row, both counted from 1, rightwards and downwards.
struct CubePosition {
    Ref<Element> element;
    int x = 0;
    int y = 0;
    bool visible = true;
};

/// One arrangement of the table: a cell for every record, and where the camera stands to see it.
struct TableLayout {
    TableLayout(QString key, QString name) : key(std::move(key)), name(std::move(name)) {}

    /// The last row; 0 without cells.
    int verticalLength() const;

    QString key;
    QString name;
    std::vector<CubePosition> cubes;
    /// Works the cells out anew. Only layouts that follow the order and the filter have one.
    std::function<void()> positionFunction;
    engine::Vector3 bestCameraFitPosition;
};

class TableLayoutList : public BasicDataList<TableLayout> {
public:
    static inline const QString LAYOUTTYPE_COMPACT = QStringLiteral("standard");
    static inline const QString LAYOUTTYPE_EXTENDED = QStringLiteral("extended");
    static inline const QString LAYOUTTYPE_CATEGORY = QStringLiteral("category");
    static inline const QString LAYOUTTYPE_LINEAR = QStringLiteral("linear");

    /// Ignores any other key.
    void add(const QString& key, const QString& name);
    /// Once, after the data are loaded and sorted. The layouts go on reading from the controller.
    void buildLayouts(const DataController& dataCtrl);

    Ref<TableLayout> getLayout(const QString& key) const { return findIn(_items, key); }
    const Items& getLayouts() const { return _items; }
};

} // namespace lm::kelvorn
