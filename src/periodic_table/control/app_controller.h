#pragma once

#include "periodic_table/model/app_info.h"
#include "periodic_table/model/data_controller.h"

#include <QPointF>

namespace lm::kelvorn {

class MainUI;
class SceneController;

/// Owns the element data and the selection, and keeps the scene and the overlay in step with them.
///
/// With nothing selected the table is idle. A first pick selects an element and opens its callout; picking it again
/// opens the information panel in the callout's place. Every table command first returns to idle.
class AppController : public Object {
public:
    /// The running module's controller, for the side panel's tabs. Throws when there is none.
    static AppController& instance();

    AppController();

    /// In this order, before anything else. Neither is kept alive.
    void attachSceneController(const Ref<SceneController>& sceneCtrl);
    void attachMainUI(MainUI& mainUI);
    /// Reads the data of the module's language and hands them to the scene and the overlay.
    void loadData();

    DataController& dataCtrl() const { return *_dataCtrl; }
    SceneController& sceneCtrl() const { return *_sceneCtrl; }
    const AppInfo& appInfo() const { return _appInfo; }
    const Ref<TableLayout>& currentLayout() const { return _currentLayout; }

    const Ref<Element>& selectedElement() const { return _selectedElement; }
    /// A pick; null deselects.
    void selectElement(Ref<Element> element = nullptr);
    void showSelectedElement() { selectElement(_selectedElement); }
    void showNextElement();
    void showPrevElement();
    /// Deselects, and closes the information panel if it is open.
    void hideElementInfo();
    QPointF getSelectedElementViewPosition() const;
    void openElementURL();

    /// Without a key: the present layout again, or at first the standard one.
    void setTableLayout(const QString& layoutKey = {});
    void setOrder(Ref<SortOrder> order);
    /// Null removes the filter.
    void setCategory(const Ref<Category>& category = nullptr);
    /// Null removes the scale.
    void setScaler(Ref<Property> scale);
    /// What a link cube does.
    void execFunction(const QString& funcName);

    /// Without an angle the info cube turns back.
    void panRotateInfoCube(double yRotation = Unset);
    void toggleAtomShellBend();
    void hideListPanel();

protected:
    void onDispose() override;

private:
    void changeSelection(const Ref<Element>& element);
    void deselect();
    void showElementInfo(const Ref<Element>& element);
    void onStageTap();
    void onBack();

    Ref<DataController> _dataCtrl = make<DataController>();
    Weak<SceneController> _sceneCtrl;
    Weak<MainUI> _mainUI;
    Ref<Element> _selectedElement;
    Ref<TableLayout> _currentLayout;
    AppInfo _appInfo;
};

} // namespace lm::kelvorn
