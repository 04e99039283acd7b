/*
 * Works out the column, row and visibility of every record for each kind of layout.
 * TableLayoutList::add accepts keys that have a recipe, and buildLayouts then runs each recipe
 * over the controller's elements. Layouts that follow the list also keep a function that runs the
 * recipe again, so their cells can be renewed after the order or filter changes.
 */
#include "periodic_table/model/table_layout.h"

#include "periodic_table/model/data_controller.h"

namespace lm::kelvorn {

namespace {

using Cells = std::vector<CubePosition>;

/// The place of a lanthanide or an actinide in its series, from 0.
int placeInSeries(const Element& element) {
    constexpr int Lanthanum = 57;
    constexpr int Actinium = 89;
    return element.atomic() - (element.period() == 6 ? Lanthanum : Actinium);
}

// Records of group 0 stand in two rows below the others, from column 4: number 58 in period 6 gets
// column 4 + 1 = 5 and row 9.
Cells standardCells(const DataController& data) {
    Cells cells;
    for (const auto& element : data.elements()) {
        const bool isShown = !element->isFunctional() || element->funcName() == FUNC_LAYOUT_EXTENDED;
        if (element->group() != 0)
            cells.push_back({element, element->group(), element->period(), isShown});
        else
            cells.push_back({element, 4 + placeInSeries(*element), element->period() + 3, isShown});
    }
    return cells;
}

// The series stand inside their periods here, so element columns past 2 move right by 14: group 4
// becomes 18, and 18 becomes 32. Link records keep their group as the column.
Cells extendedCells(const DataController& data) {
    constexpr int FBlockWidth = 14;
    Cells cells;
    for (const auto& element : data.elements()) {
        int column = element->group();
        if (column == 0)
            column = 3 + placeInSeries(*element);
        else if (column > 2 && !element->isFunctional())
            column += FBlockWidth;
        const bool isShown = !element->isFunctional() || element->funcName() == FUNC_LAYOUT_COMPACT;
        cells.push_back({element, column, element->period(), isShown});
    }
    return cells;
}

Cells categoryCells(const DataController& data) {
    const auto& categories = data.categories();
    std::vector<int> rowLengths(categories.size());
    Cells cells;
    int column = 0;
    int row = 0;
    for (const auto& element : data.elements()) {
        if (const auto found = std::ranges::find(categories, element->category()); found != categories.end()) {
            row = static_cast<int>(found - categories.begin()) + 1;
            column = ++rowLengths[row - 1];
        }
        // A record whose category is not listed keeps the column and row of the record before it,
        // or 0 and 0 at the start.
        cells.push_back({element, column, row, !element->isFunctional()});
    }
    return cells;
}

Cells linearCells(const DataController& data) {
    Cells cells;
    int column = 1;
    for (const auto& element : data.elements()) {
        cells.push_back({element, column, 1, element->isListed()});
        // An unlisted record uses up no column: it stays hidden in the one that the next listed
        // record takes.
        column += element->isListed();
    }
    return cells;
}

struct Recipe {
    Cells (*cells)(const DataController&);
    bool followsList;
    engine::Vector3 cameraPosition;
};

const std::map<QString, Recipe>& recipes() {
    static const std::map<QString, Recipe> table{
        {TableLayoutList::LAYOUTTYPE_COMPACT, {&standardCells, false, {-15, 13, -65}}},
        {TableLayoutList::LAYOUTTYPE_EXTENDED, {&extendedCells, false, {-40, 8, -60}}},
        {TableLayoutList::LAYOUTTYPE_CATEGORY, {&categoryCells, true, {-37, 12, -62}}},
        {TableLayoutList::LAYOUTTYPE_LINEAR, {&linearCells, true, {-47, -4, -45}}},
    };
    return table;
}

} // namespace

int TableLayout::verticalLength() const {
    return cubes.empty() ? 0 : std::ranges::max(cubes | std::views::transform(&CubePosition::y));
}

void TableLayoutList::add(const QString& key, const QString& name) {
    // As only keys with a recipe get in, the at() in buildLayouts finds each of them. A repeated
    // key is dropped.
    if (recipes().contains(key) && !getLayout(key))
        _items.push_back(make<TableLayout>(key, name));
}

void TableLayoutList::buildLayouts(const DataController& dataCtrl) {
    for (const auto& layout : _items) {
        const Recipe& recipe = recipes().at(layout->key);
        layout->bestCameraFitPosition = recipe.cameraPosition;
        layout->cubes = recipe.cells(dataCtrl);
        if (!recipe.followsList)
            continue;
        // The function is stored beside the cells it refers to, and the recipe is static, so
        // neither reference outlives its object. The controller is held weakly; once it is gone,
        // the cells become empty.
        layout->positionFunction = [&cubes = layout->cubes, &recipe, data = Weak<const DataController>(&dataCtrl)] {
            cubes = data ? recipe.cells(*data) : Cells();
        };
    }
}

} // namespace lm::kelvorn
