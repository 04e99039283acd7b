/*
 * Turns an XML configuration into settings, lookup tables and a navigation bar for debugging.
 * process fills in variables, reads the root's attributes and builds a tree of action records,
 * whose commands are closures made by createAction. A click on the stage runs the action
 * registered under the clicked object's name, and the bar's menus run the same commands. Scene,
 * pop-up and event actions are dispatched from the configuration object, which puts itself on the
 * stage, where the application listens. The bar needs both document and stage, so process and
 * onAddedToStage each try to build it.
 */
#include "nembrel/application/application_config.h"

#include "foundation/util/stage_util.h"
#include "nembrel/application/app_seo.h"
#include "nembrel/application/app_styles.h"
#include "nembrel/application/application.h"
#include "nembrel/application/log/log_dispatcher.h"
#include "nembrel/components/x_button.h"
#include "nembrel/io/fetch.h"
#include "nembrel/log/log.h"
#include "nembrel/net/jscript.h"
#include "nembrel/stage.h"
#include "platform/codec/json.h"
#include "platform/core/class_registry.h"
#include "platform/display/input/mouse_event.h"
#include "platform/display/native_stage.h"

namespace lm::nembrel {

using display::MouseEvent;
using display::VectorSprite;

namespace {

// actions and groups share their records: actions finds them by button name, groups keeps the
// nesting of the document. A menu without an action of its own is found only in groups.
struct Tables {
    std::map<QString, std::shared_ptr<ActionRecord>> actions;
    std::shared_ptr<ActionGroup> groups;
    std::map<QString, QString> sceneForButton;
    std::map<QString, QStringList> buttonsForScene;
    std::map<QString, QString> links;
    bool hasLinks = false;
};

Global<Tables> tables;

// A static inside a function is built on first use, so makers can be added by static objects of
// other source files, whatever order those are initialised in.
std::map<QString, EventClasses::Maker>& eventClasses() {
    // Filled by static objects before the program starts.
    static std::map<QString, EventClasses::Maker> all;
    return all;
}

// The initialiser is run for its effect: it registers both event classes, with their constants and
// makers, before configured actions can name them. The bool only gives it something to initialise.
const bool builtInEvents = [] {
    ClassDomain::program()->define(
        {"nembrel.application.events.LanguageEvent", nullptr, {{"CHANGE_LANGUAGE", "CHANGE_LANGUAGE"}}});
    EventClasses::add(
        "nembrel.application.events.LanguageEvent",
        [](const QString& type, const std::vector<Value>& arguments) -> std::unique_ptr<Event> {
            return std::make_unique<LanguageEvent>(
                EventName{type == "CHANGE_LANGUAGE" ? LanguageEvent::CHANGE_LANGUAGE.name : std::string_view(),
                          Bubbles},
                arguments.empty() ? QString() : arguments[0].toString());
        });
    ClassDomain::program()->define({"nembrel.application.events.ApplicationEvent",
                                    nullptr,
                                    {{"SET_SCENE", "set_scene"}, {"SET_OR_RELOAD_SCENE", "set_or_reload_scene"}}});
    EventClasses::add(
        "nembrel.application.events.ApplicationEvent",
        [](const QString& type, const std::vector<Value>& arguments) -> std::unique_ptr<Event> {
            // The type is the constant's value, not its name: the constant SET_OR_RELOAD_SCENE
            // arrives as set_or_reload_scene. Any other text makes a SET_SCENE event.
            const auto& kind =
                type == "set_or_reload_scene" ? ApplicationEvent::SET_OR_RELOAD_SCENE : ApplicationEvent::SET_SCENE;
            return std::make_unique<ApplicationEvent>(kind, arguments.empty() ? QString() : arguments[0].toString(),
                                                      arguments.size() > 1 ? arguments[1] : Value(nullptr));
        });
    return true;
}();

// Only the exact text true counts; a missing attribute, TRUE or 1 all read as off.
bool isOn(const codec::XmlElement& element, const char* name) {
    return element.attribute(name) == "true";
}

// The order of the list decides when an element has several of these attributes: one with both
// link and scene is a link. An empty attribute counts as absent.
QString actionKind(const codec::XmlElement& element) {
    for (const char* kind : {"link", "jscript", "event", "scene", "popup"})
        if (!element.attribute(kind).isEmpty())
            return kind;
    return {};
}

// Only direct children count, so an element whose action elements lie deeper is no menu itself.
bool isMenu(const codec::XmlElement& element) {
    return !element.children("action").empty();
}

std::vector<Value> argumentsOf(const codec::XmlElement& element) {
    std::vector<Value> arguments;
    for (const codec::XmlElement& argument : element.children("argument")) {
        const QString value = argument.attribute("value");
        // Values are read as JSON where possible: 5 becomes a number and true a boolean, while
        // hello is not JSON and is kept as text.
        try {
            arguments.push_back(codec::parseJson(value.toUtf8()));
        } catch (const std::exception&) {
            arguments.emplace_back(value);
        }
    }
    return arguments;
}

QString escapedForXml(const QString& value) {
    QString out = value;
    // The ampersand must be replaced first; otherwise the ampersands of the entities put in by the
    // later steps would be escaped again.
    out.replace('&', "&amp;").replace('<', "&lt;").replace('>', "&gt;").replace('"', "&quot;").replace('\'', "&apos;");
    return out;
}

/// The quick navigation's toggle: a dark tab with an arrow that points the way the bar will move.
Ref<VectorSprite> toggleFace(bool open, Rgb color) {
    auto shape = make<VectorSprite>();
    Box box(10, 22, 0, 0, 1, 0x000000, 1);
    box.showLines(false);
    box.draw(*shape);
    const auto line = [&](double x1, double y1, double x2, double y2) {
        Line(x1, y1, x2, y2, 2, color, 1, 5, 0).draw(*shape);
    };
    // An open bar gets an arrow with its tip at x 7, pointing right, where toggleBar slides the
    // bar to hide it; a hidden one has the tip at x 3, pointing left.
    if (open) {
        line(3, 5, 7, 10);
        line(7, 10, 3, 16);
    } else {
        line(7, 5, 3, 10);
        line(3, 10, 7, 16);
    }
    return shape;
}

} // namespace

void EventClasses::add(const QString& className, Maker maker) {
    eventClasses()[className] = std::move(maker);
}

// The pointer leads into a std::map, so it stays good when makers for other classes are added.
const EventClasses::Maker* EventClasses::find(const QString& className) {
    const auto found = eventClasses().find(className);
    return found == eventClasses().end() ? nullptr : &found->second;
}

// Replaces the links of an earlier document. When an id occurs twice, the later link wins.
void AppLinks::parseLinks(const codec::XmlElement& xml) {
    tables->links.clear();
    tables->hasLinks = true;
    for (const codec::XmlElement& link : xml.select(".//link"))
        tables->links[link.attribute("id")] = link.text();
}

QString AppLinks::getLinkByID(const QString& id) {
    const auto found = tables->links.find(id);
    return found == tables->links.end() ? QString() : found->second;
}

// The ids come out in the map's sorted order, not in the order of the document.
QStringList AppLinks::getAllLinksIDs() {
    QStringList ids;
    for (const auto& [id, link] : tables->links)
        ids.append(id);
    return ids;
}

// This and the next three accessors give the live tables. process empties the actions and replaces
// the groups, so references to their entries should not be kept across a new configuration.
std::map<QString, std::shared_ptr<ActionRecord>>& ApplicationConfig::ACTIONS() {
    return tables->actions;
}
std::shared_ptr<ActionGroup>& ApplicationConfig::GROUPS() {
    return tables->groups;
}
std::map<QString, QString>& ApplicationConfig::SCENE_FOR_BUTTON() {
    return tables->sceneForButton;
}
std::map<QString, QStringList>& ApplicationConfig::BUTTONS_FOR_SCENE() {
    return tables->buttonsForScene;
}

ApplicationConfig::ApplicationConfig(QString configPath) : _path(std::move(configPath)) {}

void ApplicationConfig::construct() {
    VectorSprite::construct();
    setName("nembrel.ApplicationConfig");
    topmostContainer = Weak<display::DisplayObject>(this);
    // Registered before the object is added to a stage that is already known, so the event of that
    // very addition is not missed.
    once(ADDED_TO_STAGE, this, &ApplicationConfig::onAddedToStage);
    if (display::NativeStage* known = StageUtil::STAGE.get().get())
        known->addChild(ref(this));
    if (_path.isEmpty())
        return;
    // Reading begins during construction. A failure is only traced, so configLoadedNow is then not
    // called.
    Fetch::bytes(_path, {this, &ApplicationConfig::process},
                 {this, [](const QString& message) { trace("ApplicationConfig:: ioErrorHandler: " + message); }});
}

void ApplicationConfig::onAddedToStage() {
    display::NativeStage& stage = frameworkStage();
    stage.on(MouseEvent::CLICK, this, [this](const MouseEvent& event) { runNamedAction(event.targetObject()); });
    // Keeps the navigation above whatever is added to the stage later. The test for being the
    // topmost child already ends the cycle that adding itself again could start.
    stage.on(ADDED, this, [this] {
        display::NativeStage& top = frameworkStage();
        if (top.numChildren() > 0 && top.childAt(top.numChildren() - 1).get() != this)
            top.addChild(ref(this));
    });
    // The width at this moment is the reference by which a top-aligned stage is later found to
    // have grown or shrunk.
    _initialWidth = stage.stageWidth();
    stage.on(display::Stage::RESIZE, this, &ApplicationConfig::placeQuickNavi);
    // An object that came to the stage below another parent, as loadConfig adds it, moves itself
    // up to the stage.
    if (parent() != &stage)
        stage.addChild(ref(this));
    // Covers a document that was read before there was a stage; the other order is handled in
    // process.
    if (_configXML && _debug) {
        try {
            buildQuickNavi();
        } catch (const std::exception&) {
            error("ApplicationConfig::init() => ups...");
        }
    }
}

QString ApplicationConfig::substituteVariables(const QString& text, const codec::XmlElement& document) {
    // Variables are replaced one after the other in the text as it then stands, so a value may
    // itself contain the placeholder of a variable that comes later in the document.
    QString result = text;
    for (const codec::XmlElement& variable : document.select(".//configVariable")) {
        // The value is text of the document, so it goes in escaped: an address with a query stays well-formed.
        result.replace("${" + variable.attribute("variable") + "}", escapedForXml(variable.attribute("value")));
    }
    return result;
}

// Gives an empty map, not null, when the element is missing, so scenes and pop-ups configured
// without data receive a map as well.
Value ApplicationConfig::dataObject(const codec::XmlElement& data) {
    const Value object = Value::map();
    if (!data)
        return object;
    for (const codec::XmlElement& variable : data.select(".//variable")) {
        const QString value = variable.attribute("value").isNull() ? QString("") : variable.attribute("value");
        bool isNumber = false;
        // Numbers are read from the trimmed text: 12 with blanks around it becomes 12, and 007
        // becomes 7, so leading zeros are lost. The words true and false must match exactly; TRUE
        // stays text.
        const double number = value.trimmed().toDouble(&isNumber);
        // Typed as the text reads; an empty value stays an empty text.
        if (value == "true" || value == "false")
            object.set(variable.attribute("name"), value == "true");
        else if (isNumber && !value.trimmed().isEmpty())
            object.set(variable.attribute("name"), number);
        else
            object.set(variable.attribute("name"), value);
    }
    return object;
}

// Parsing comes before any change of state, so a document that is not well-formed leaves settings
// and tables as they were, and the application is not told to go on.
void ApplicationConfig::process(const QByteArray& text) {
    codec::XmlElement document;
    try {
        // Parsed twice: first as written, to collect the variables, then with their values filled
        // in. The text must therefore be well-formed before the substitution as well as after it.
        const codec::XmlElement raw = codec::XmlElement::parse(text);
        document = codec::XmlElement::parse(substituteVariables(QString::fromUtf8(text), raw).toUtf8());
    } catch (const std::exception& failure) {
        error("The application configuration " + green(_path) + " is not well-formed.",
              QString::fromUtf8(failure.what()));
        return;
    }
    // These boxes are shared as faces by all the bar's buttons, so they must exist before
    // buildQuickNavi runs.
    _boxUp = make<Box>(100, 20, 0, 0, 1, 0x000000, 0.7);
    _boxOver = make<Box>(100, 20, 0, 0, 1, 0x000000, 1);
    _boxDown = make<Box>(100, 20, 0, 0, 1, 0x000000, 1);
    for (const auto& box : {_boxUp, _boxOver, _boxDown})
        box->showLines(false);
    parseApplicationProperties(document);
    AppStyles::init(document);
    AppSEO::getInstance().parseSEOInfos(document);
    AppLinks::parseLinks(document);
    // Cleared before createActionGroups, which fills this table through createAction.
    tables->actions.clear();
    tables->groups = createActionGroups(document, nullptr);
    _assetsFiles.clear();
    for (const codec::XmlElement& file : document.select(".//file"))
        _assetsFiles.emplace_back(file.attribute("url"), file.attribute("sha256"));
    _configXML = document;
    if (_debug && stage()) {
        try {
            buildQuickNavi();
        } catch (const std::exception&) {
            error("ApplicationConfig::init() => ups...");
        }
    }
    // Comes after all the parsing, because the application at once reads the flags, the document
    // and the list of files, and may start a scene from them.
    if (Application* root = Application::getInstance())
        root->configLoadedNow();
    info("Application configuration loaded and initialized.");
}

void ApplicationConfig::parseApplicationProperties(const codec::XmlElement& root) {
    _debug = isOn(root, "debug");
    _minimized = isOn(root, "minimized");
    _multiLingual = isOn(root, "multiLingual");
    _useTextCopies = isOn(root, "useTextCopies");
    // The document's language becomes both the default and the current one; without the attribute
    // the default stays, and the current language is set back to it.
    _language = root.hasAttribute("language") ? root.attribute("language") : Language::DEFAULT();
    Language::DEFAULT() = _language;
    Language::ACTUAL() = Language::DEFAULT();
    // The configuration also works without an application; useSEO then has nowhere to go and is
    // not stored.
    Application* app = Application::getInstance();
    if (app)
        app->useSEO = isOn(root, "useSEO");
    _isMinimized = _minimized;
    const QString filter = root.attribute("logFilter");
    // Without a logFilter the present filter stays in force. Text that is no whole number sets it
    // to 0.
    if (!filter.isEmpty()) {
        bool isNumber = false;
        const int value = filter.trimmed().toInt(&isNumber);
        Application::setLOG_FILTER(isNumber ? value : 0);
    }
    // startScene takes precedence, and defaultScene is read only when it is missing or empty.
    _startScene =
        !root.attribute("startScene").isEmpty() ? root.attribute("startScene") : root.attribute("defaultScene");
    if (_startScene.isEmpty())
        _startScene = QString();
}

// Walks the children and calls itself for each menu. A child can be an action, a menu or both; one
// that is neither is skipped together with everything inside it.
std::shared_ptr<ActionGroup> ApplicationConfig::createActionGroups(const codec::XmlElement& element,
                                                                   const std::shared_ptr<ActionGroup>& parent) {
    auto group = std::make_shared<ActionGroup>();
    group->parent = parent;
    for (const codec::XmlElement& child : element.children()) {
        const bool menu = isMenu(child);
        std::shared_ptr<ActionRecord> record;
        if (!actionKind(child).isEmpty())
            record = createAction(child);
        if (menu) {
            // A menu without an action of its own gets a record with no command, so clicking it
            // only opens its list.
            if (!record) {
                record = std::make_shared<ActionRecord>();
                record->btnName = child.attribute("buttonName");
                record->menuName = child.hasAttribute("menuName") ? child.attribute("menuName") : QString("menu");
            }
            record->isMenu = true;
            // Menus show unless told otherwise: without the attribute they are visible, and with
            // it only for the text true. buildQuickNavi is where this is heeded.
            record->visible = !child.hasAttribute("visible") || child.attribute("visible") == "true";
            record->menu = createActionGroups(child, group);
        }
        if (!record)
            continue;
        // Taken before the push, so it is the record's own position in the list; skipped elements
        // leave no gap.
        record->index = int(group->list.size());
        group->list.push_back(record);
    }
    return group;
}

// Reads everything the action needs now and captures it in a closure, so the command does not go
// back to the XML. The record is entered by button name, and a later action with the same name
// replaces the earlier one in the table.
std::shared_ptr<ActionRecord> ApplicationConfig::createAction(const codec::XmlElement& element) {
    auto record = std::make_shared<ActionRecord>();
    // A missing name becomes an empty one. runNamedAction passes over unnamed objects, so such an
    // action can be run only from its menu entry.
    record->btnName = element.attribute("buttonName").isNull() ? QString("") : element.attribute("buttonName");
    record->menuName = element.hasAttribute("menuName") ? element.attribute("menuName") : record->btnName;
    const QString kind = actionKind(element);
    // The records lie in a global table and can outlive this object, so closures hold it weakly
    // and check it on each run.
    const Weak<ApplicationConfig> self = this;
    std::function<void()> run;
    if (kind == "link") {
        const QString address = element.attribute("link");
        const QString target = element.attribute("target").isEmpty() ? QString("_blank") : element.attribute("target");
        run = [address, target] {
            info("open external link:" + address);
            JScript::openBrowserWindow(address, target);
        };
    } else if (kind == "jscript") {
        const QString function = element.attribute("jscript");
        const auto arguments = argumentsOf(element);
        run = [function, arguments] {
            if (JScript::available())
                JScript::call(function, arguments);
        };
    } else if (kind == "event") {
        const QString name = element.attribute("event");
        const auto arguments = argumentsOf(element);
        run = [self, name, arguments] {
            ApplicationConfig* config = self.get();
            // Splits at the last dot: nembrel.application.events.ApplicationEvent.SET_SCENE gives
            // the class up to ApplicationEvent and the constant SET_SCENE, whose value set_scene
            // goes to the maker. The lookup happens on each run, so a class may be registered
            // after the configuration was read.
            const QString className = name.section('.', 0, -2), constant = name.section('.', -1);
            const Value type = ClassDomain::program()->constant(className, constant);
            const EventClasses::Maker* maker = EventClasses::find(className);
            if (!ClassDomain::program()->has(className) || !maker) {
                error("The event <font color=\"#FFCC00\">" + className + "</font> was not found");
                return;
            }
            // With more than 15 arguments, or a constant the class does not have, nothing is
            // dispatched and nothing is logged.
            if (arguments.size() > 15 || !config || type.isUndefined())
                return;
            if (const auto event = (*maker)(type.toString(), arguments))
                config->dispatchEvent(*event);
        };
    } else if (kind == "scene") {
        const QString scene = element.attribute("scene");
        const Value data = dataObject(element.child("data"));
        run = [self, scene, data] {
            if (ApplicationConfig* config = self.get())
                config->dispatchEvent(ApplicationEvent(ApplicationEvent::SET_SCENE, scene, data));
        };
        // One button leads to one scene, but several buttons may lead to the same one, so the
        // reverse table holds lists.
        tables->sceneForButton[record->btnName] = scene;
        tables->buttonsForScene[scene].append(record->btnName);
    } else if (kind == "popup") {
        const QString popup = element.attribute("popup");
        const bool modal = isOn(element, "modal"), multiple = isOn(element, "allowMultipleInstances");
        const Value data = dataObject(element.child("data"));
        run = [self, popup, modal, multiple, data] {
            if (ApplicationConfig* config = self.get())
                config->dispatchEvent(AppPopupEvent(AppPopupEvent::OPEN_POPUP, popup, modal, multiple, data));
        };
    }
    record->command = make<CmdGeneric>(Callback<>(Owner::none(), run));
    tables->actions[record->btnName] = record;
    return record;
}

// Links display objects to actions by name alone: an object named like an action's buttonName runs
// it when clicked. Only the target itself is looked up, not the objects that contain it.
void ApplicationConfig::runNamedAction(display::DisplayObject* target) {
    if (!target || target->name().isEmpty())
        return;
    const auto found = tables->actions.find(target->name());
    if (found == tables->actions.end() || !found->second->command)
        return;
    try {
        found->second->command->execute();
    } catch (const std::exception&) {
        // A failing action leaves the click as it was.
    }
}

// The width of 100 is provisional, since both callers set another once the text can be measured.
// Entries of the bar get an empty face at rest, so the bar's own background shows through; entries
// of a list bring their own.
Ref<display::DisplayObject> ApplicationConfig::barButton(const QString& label, double height, bool isList) {
    auto button = make<XButton>(label, 100, unsigned(height), 0);
    TextFormat format = button->textFormatUpState();
    format.color = 0xFFFFFF;
    format.leftMargin = format.rightMargin = 5;
    format.align = "left";
    button->setTextFormatUpState(format);
    format.color = 0xFFCC66;
    button->setTextFormatOverState(format);
    button->setTextFormatDownState(format);
    if (isList)
        button->setUpState(_boxUp);
    else
        button->setUpState(make<FilledGraphic>());
    button->setOverState(_boxOver);
    button->setDownState(_boxDown);
    button->cell(0).labelField()->setX(5);
    return button;
}

Ref<VectorSprite> ApplicationConfig::createMenuList(const std::shared_ptr<ActionGroup>& group) {
    auto panel = make<VectorSprite>();
    // The name is what onMenuButton searches for when it closes open lists, so every list must
    // carry it.
    panel->setName("panel");
    double width = 0;
    std::vector<Ref<XButton>> buttons;
    for (const auto& record : group->list) {
        auto button = as<XButton>(barButton(record->menuName, 22, true));
        button->setY(double(buttons.size()) * 22);
        // Texts 40, 43 and 50 wide raise the width to 45, leave it there, and raise it to 55. All
        // buttons get the final width in a second pass, when the widest is known.
        if (button->textWidth() > width)
            width = button->textWidth() + 5;
        // The listener belongs to the button, so holding the button strongly would keep it alive
        // through itself. The weak record turns a click into nothing once a new configuration has
        // dropped the old records.
        const std::weak_ptr<ActionRecord> weakRecord = record;
        button->on(MouseEvent::CLICK, this, [this, button = Weak<XButton>(button), weakRecord] {
            if (auto* clicked = button.get(); clicked && !weakRecord.expired())
                onMenuButton(*clicked, weakRecord.lock());
        });
        panel->addChild(button);
        buttons.push_back(button);
    }
    for (const auto& button : buttons)
        button->setWidth(width);
    return panel;
}

// Closes the list open beside the button, then opens the record's own list if it has one, and
// finally runs its command. An entry without a list closes the bar's open list before its command
// runs.
void ApplicationConfig::onMenuButton(display::DisplayObject& button, const std::shared_ptr<ActionRecord>& record) {
    display::Container* holder = button.parent();
    if (!holder)
        return;
    while (auto open = holder->childByName("panel"))
        holder->removeChild(open);
    // A menu's list is made when it is first opened, so that reading a configuration lays out no text.
    if (record->isMenu && !record->panel && record->menu)
        record->panel = createMenuList(record->menu);
    if (record->panel) {
        holder->addChild(record->panel);
        // A list opened from the bar hangs below its button, at the bar's height of 22, and its
        // entries are widened to at least the button's width. A list opened from another list
        // stands to the right of its button.
        if (holder == _bar.get()) {
            record->panel->setPosition(button.x(), 22);
            for (const auto& child : record->panel->children())
                if (child->width() < button.width())
                    child->setWidth(button.width());
        } else {
            record->panel->setPosition(button.width(), button.y());
        }
        // The click that opened the list reaches the stage too; it and any other click on the button, on the list
        // or within the button's container leaves the list open.
        const VectorSprite* key = record->panel.get();
        // Takes off the closer of an earlier opening first, so that a list opened repeatedly does
        // not gather listeners.
        frameworkStage().off(MouseEvent::CLICK, _menuClosers[key]);
        _menuClosers[key] = frameworkStage().on(
            MouseEvent::CLICK, this,
            [this, key, panel = Weak<VectorSprite>(record->panel), opener = Weak<display::DisplayObject>(&button),
             within = Weak<display::Container>(holder)](const MouseEvent& event) {
                VectorSprite* shown = panel.get();
                const display::DisplayObject* pressed = opener.get();
                display::Container* container = within.get();
                if (shown && shown->parent()) {
                    const QPointF at = event.stagePosition;
                    if (shown->boundsIn(nullptr).contains(at) || (pressed && pressed->boundsIn(nullptr).contains(at)))
                        return;
                    const auto* clicked = dynamic_cast<const display::DisplayObject*>(event.target());
                    if (container && container->contains(clicked))
                        return;
                    shown->removeFromParent();
                }
                // Reached once the list is closed, here or by other means; the next opening sets a
                // new listener.
                frameworkStage().off(MouseEvent::CLICK, _menuClosers[key]);
                _menuClosers.erase(key);
            },
            {.priority = -1});
    } else if (_bar) {
        while (auto open = _bar->childByName("panel"))
            _bar->removeChild(open);
    }
    if (record->command)
        record->command->execute();
}

void ApplicationConfig::buildQuickNavi() {
    // Both callers may come here, so an existing bar is kept. Without any records no bar is made.
    if (_bar || !tables->groups || tables->groups->list.empty())
        return;
    const display::NativeStage& stage = frameworkStage();
    _bar = addChild(make<AniObject>());
    Box background(stage.stageWidth(), 22, 0, 0, 1, 0x000000, 0.7);
    background.showLines(false);
    background.draw(*_bar);
    double x = 0;
    for (const auto& record : tables->groups->list) {
        // Only visible menus get a place in the bar; a plain action at the top level is left out,
        // though it can still be run by name.
        if (!record->isMenu || !record->visible)
            continue;
        auto button = as<XButton>(barButton(record->menuName, 22, false));
        // Each button is 15 wider than its text and starts where the last one ended: texts of 40
        // and 60 ask for widths of 55 and 75, which puts the buttons at 0 and 55.
        button->setWidth(button->textWidth() + 15);
        button->setX(x);
        x += button->width();
        const std::weak_ptr<ActionRecord> weakRecord = record;
        button->on(MouseEvent::CLICK, this, [this, button = Weak<XButton>(button), weakRecord] {
            if (auto* clicked = button.get(); clicked && !weakRecord.expired())
                onMenuButton(*clicked, weakRecord.lock());
        });
        _bar->addChild(button);
    }
    _toggle = addChild(make<display::SimpleButton>());
    showToggleFace(!_minimized);
    _toggle->setX(stage.stageWidth() - 10);
    _toggle->on(MouseEvent::CLICK, this, &ApplicationConfig::toggleBar);
    // A minimized bar waits just past the right edge, and only the 10 wide toggle remains in view.
    _bar->setX(_minimized ? stage.stageWidth() : 0);
    _isMinimized = _minimized;
}

void ApplicationConfig::toggleBar() {
    const display::NativeStage& stage = frameworkStage();
    _isMinimized = !_isMinimized;
    if (_isMinimized) {
        // Moves right by the bar's whole width: one 1000 wide standing at 0 goes to 1000.
        _bar->move(_bar->x() + _bar->width(), 0);
        // As a click beside an open menu would, this closes it.
        MouseEvent click(MouseEvent::CLICK, frameworkStage().mousePosition());
        frameworkStage().dispatchEvent(click);
    } else {
        // On a top-aligned stage the place for an open bar is not 0 but shifted by half the change
        // in width, as in placeQuickNavi.
        _bar->move(isTopAligned() ? (_initialWidth - stage.stageWidth()) / 2 : 0, 0);
    }
    showToggleFace(!_isMinimized);
}

void ApplicationConfig::placeQuickNavi() {
    if (!_bar)
        return;
    const display::NativeStage& stage = frameworkStage();
    _bar->clearGraphics();
    Box background(stage.stageWidth(), 22, 0, 0, 1, 0x000000, 0.7);
    background.showLines(false);
    background.draw(*_bar);
    // Ends a slide still under way, which would otherwise go on moving the bar away from the place
    // set below.
    _bar->stopMove();
    if (isTopAligned()) {
        // The stage is taken to grow equally on both sides. From 1000 to 1200 its left edge lies
        // at -100, where the bar goes, and the toggle goes to 1200 - 100 - 10 = 1090, ending at
        // the right edge of 1100.
        _toggle->setX(stage.stageWidth() - (stage.stageWidth() - _initialWidth) / 2 - 10);
        _bar->setX((_initialWidth - stage.stageWidth()) / 2);
    } else {
        _toggle->setX(stage.stageWidth() - 10);
        _bar->setX(_bar->x() == 0 ? 0 : stage.stageWidth());
    }
    // Has the last word: a minimized bar stays out of sight whatever was worked out above.
    if (_isMinimized)
        _bar->setX(stage.stageWidth());
}

void ApplicationConfig::showToggleFace(bool open) {
    _toggle->setUpState(toggleFace(open, 0x999999));
    _toggle->setOverState(toggleFace(open, 0xCCCCCC));
    _toggle->setDownState(toggleFace(open, 0xCCCCCC));
}

} // namespace lm::nembrel
