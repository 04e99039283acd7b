#pragma once

#include "platform/kit/lists/list.h"
#include "platform/kit/popups/callout.h"

namespace lm::kit {

/// Shows a picker's list in a callout, and keeps the list for the next time.
class CalloutPopUpManager : public EventDispatcher {
public:
    static constexpr EventType<> CLOSE{"close"};

    explicit CalloutPopUpManager(Callout::Sides sides = Callout::AnySide) : _sides(std::move(sides)) {}

    bool isOpen() const { return _callout != nullptr; }
    virtual void open(Ref<DisplayObject> content, DisplayObject& origin);
    /// The picker calls it after a choice; an override may linger before it calls this.
    virtual void close();

protected:
    void onDispose() override;

private:
    Callout::Sides _sides;
    Ref<Callout> _callout;
};

/// A button that shows the chosen item and opens all of them as a list. New data chooses its first item. Rows and the
/// items' texts are set on `list()`, skins on `button()`.
class PickerList : public Control {
public:
    static inline const QString BUTTON_STYLE = QStringLiteral("picker-button");
    static inline const QString LIST_STYLE = QStringLiteral("picker-list");

    PickerList();

    const Ref<ListCollection>& dataProvider() const { return _list->dataProvider(); }
    void setDataProvider(Ref<ListCollection> data);
    int selectedIndex() const { return _list->selectedIndex(); }
    void setSelectedIndex(int index) { _list->setSelectedIndex(index); }
    template <class T = Object>
    Ref<T> selectedItem() const {
        return _list->selectedItem<T>();
    }
    void setSelectedItem(const Item& item) { _list->setSelectedItem(item); }

    Button& button() const { return *_button; }
    List& list() const { return *_list; }
    /// The picker disposes it with itself.
    void setPopUpManager(Ref<CalloutPopUpManager> manager);
    bool isOpen() const { return _popUp->isOpen(); }
    void openList();
    void closeList() { _popUp->close(); }

protected:
    void draw() override;
    /// Shows the chosen item on the button.
    virtual void refreshButton();
    void onDispose() override;

private:
    void onListChange();
    void onListTouch(display::TouchEvent& event);
    void onListKey(display::KeyboardEvent& event);

    Ref<Button> _button;
    Ref<List> _list;
    Ref<CalloutPopUpManager> _popUp;
    bool _isLoading = false;
};

} // namespace lm::kit
