#pragma once

#include "foundation/designpatterns/cmd_generic.h"
#include "nembrel/display/ani_object.h"
#include "nembrel/graphics/graphic.h"
#include "platform/codec/xml.h"
#include "platform/display/simple_button.h"

#include <functional>
#include <map>

namespace lm::nembrel {

struct ActionGroup;

/// One action or menu of the configuration.
struct ActionRecord {
    int index = 0;
    QString btnName, menuName;
    /// None for a menu that is no action.
    Ref<CmdGeneric> command;
    bool isMenu = false;
    bool visible = true;
    std::shared_ptr<ActionGroup> menu;
    /// The menu's button list, made when it is first opened.
    Ref<display::VectorSprite> panel;
};

struct ActionGroup {
    std::vector<std::shared_ptr<ActionRecord>> list;
    std::weak_ptr<ActionGroup> parent;
};

/// Classes of events that configured actions can raise, by dotted name; each makes its event from a type and the
/// action's arguments.
struct EventClasses {
    using Maker = std::function<std::unique_ptr<Event>(const QString& type, const std::vector<Value>& arguments)>;
    static void add(const QString& className, Maker maker);
    static const Maker* find(const QString& className);
};

/// The named links of the configuration, which text copies put into their anchors.
struct AppLinks {
    static void parseLinks(const codec::XmlElement& xml);
    /// Null when no link has that id.
    static QString getLinkByID(const QString& id);
    static QStringList getAllLinksIDs();
};

/// The application's description in one XML document: it loads it, substitutes its variables, reads its attributes,
/// hands styles, deep links and links to their owners, keeps the actions and the libraries, and tells the root. It
/// keeps itself the topmost child of the stage; a click on an object named like an action runs that action, and in
/// debug mode it shows a quick-navigation bar of its menus.
class ApplicationConfig : public display::VectorSprite {
public:
    explicit ApplicationConfig(QString configPath);

    /// Reads a document as the load would; for the load and for tests.
    void process(const QByteArray& text);
    /// The document's text with each variable put in, in document order, escaped for XML.
    static QString substituteVariables(const QString& text, const codec::XmlElement& document);
    /// The data object of a scene or pop-up action from its `data` element.
    static Value dataObject(const codec::XmlElement& data);

    /// Null until the document has been read.
    const codec::XmlElement& configXML() const { return _configXML; }
    bool multiLingual() const { return _multiLingual; }
    bool useTextCopies() const { return _useTextCopies; }
    const QString& language() const { return _language; }
    const QString& startScene() const { return _startScene; }
    bool debug() const { return _debug; }
    /// The libraries, each with the digest that its bytes must have when it comes from outside the program.
    const std::vector<std::pair<QString, QString>>& assetsFiles() const { return _assetsFiles; }
    const QString& path() const { return _path; }

    static std::map<QString, std::shared_ptr<ActionRecord>>& ACTIONS();
    static std::shared_ptr<ActionGroup>& GROUPS();
    static std::map<QString, QString>& SCENE_FOR_BUTTON();
    static std::map<QString, QStringList>& BUTTONS_FOR_SCENE();

    /// The quick-navigation bar, once built.
    const Ref<AniObject>& quickNaviBar() const { return _bar; }
    const Ref<display::SimpleButton>& quickNaviToggle() const { return _toggle; }
    bool isBarMinimized() const { return _isMinimized; }

protected:
    void construct() override;

private:
    void onAddedToStage();
    void parseApplicationProperties(const codec::XmlElement& root);
    std::shared_ptr<ActionGroup> createActionGroups(const codec::XmlElement& element,
                                                    const std::shared_ptr<ActionGroup>& parent);
    std::shared_ptr<ActionRecord> createAction(const codec::XmlElement& element);
    Ref<display::VectorSprite> createMenuList(const std::shared_ptr<ActionGroup>& group);
    void buildQuickNavi();
    void toggleBar();
    /// Gives the toggle the face of an open or a closed bar.
    void showToggleFace(bool open);
    void onMenuButton(display::DisplayObject& button, const std::shared_ptr<ActionRecord>& record);
    void runNamedAction(display::DisplayObject* target);
    Ref<display::DisplayObject> barButton(const QString& label, double height, bool isList);

    QString _path;
    codec::XmlElement _configXML;
    QString _startScene;
    bool _debug = false, _minimized = false, _multiLingual = false, _useTextCopies = false;
    QString _language;
    std::vector<std::pair<QString, QString>> _assetsFiles;
    Ref<AniObject> _bar;
    Ref<display::SimpleButton> _toggle;
    /// For each open menu list, the stage listener that closes it on a click beside it.
    std::map<const display::VectorSprite*, Listener> _menuClosers;
    /// Follows a resize of the stage: the background as wide as the stage, the toggle at its right edge.
    void placeQuickNavi();
    double _initialWidth = 0;
    bool _isMinimized = false;
    Ref<Box> _boxUp, _boxOver, _boxDown;
};

} // namespace lm::nembrel
