#include "fuzz/targets.h"
#include "nembrel/application/application_config.h"
#include "nembrel/application/config/page_config.h"
#include "nembrel/application/log/log_dispatcher.h"
#include "platform/codec/xml.h"
#include "platform/display/vector_sprite.h"

namespace lm::test {
namespace {

using namespace nembrel;

/// The whole reading of an application configuration: variables, attributes, styles, deep links, links, actions
/// and libraries, then every named action once.
void readConfiguration(const QByteArray& input) {
    // What is read is the subject here, not the console that logging would bring up.
    LogDispatcher::ACTIVE = false;
    const auto config = make<ApplicationConfig>(QString());
    config->process(input);
    for (const auto& [name, action] : ApplicationConfig::ACTIONS())
        if (action->command)
            action->command->execute();
    config->dispose();
}

QByteArrayList configurationSeeds() {
    return {R"(<app startScene="a.Home" debug="true" logFilter="4" language="en">
        <configVariable variable="v" value="x&amp;y"/><link id="l">${v}</link><seo scene="a.Home" seoUrl="/h/"/>
        <skin name="s"><style name="radius" value="4"/><style name="lineColor" value="0xff0000"/></skin>
        <textFormat name="t"><style name="size" value="12"/></textFormat>
        <component name="c"><style name="textformat" value="${t}"/></component>
        <go buttonName="b" scene="a.Home"><data><variable name="n" value="1"/></data></go>
        <m menuName="M"><action buttonName="p" popup="a.P" modal="true"/></m>
        <e buttonName="e" event="nembrel.application.events.LanguageEvent.CHANGE_LANGUAGE"><argument value="en"/></e>
        <file url="x/lib.lib" sha256="00"/><appProperties><k>v</k></appProperties></app>)"};
}

/// A copy file read, its texts resolved and its attributes applied in two languages to a page that has some of its
/// children.
void readCopyFile(const QByteArray& input) {
    LogDispatcher::ACTIVE = false;
    codec::XmlElement document;
    try {
        document = codec::XmlElement::parse(input);
    } catch (const std::exception&) {
        return;
    }
    const auto copy = make<Copy>("fuzz.Page", QString(), Callback<>());
    copy->read(document);
    auto page = make<display::VectorSprite>();
    for (const codec::XmlElement& entry : document.select(".//copy")) {
        page->addChild(make<display::VectorSprite>())->setName(entry.attribute("id"));
        for (const char* language : {"en", "pt-br", "pt_br"})
            if (const TextCopy* text = copy->getTextCopy(entry.attribute("id"))) {
                text->getText(language);
                text->getFont(language);
                text->getFontSize(language);
                copy->getStyleSheet(text->getAttribute("css", language));
            }
    }
    for (const char* language : {"en", "pt-br"})
        copy->applyCopiesTo(*page, language);
}

QByteArrayList copySeeds() {
    return {R"(<page a="1"><copy id="t" font="Arial" align="center" fontSize="20" css="s" visible="true">
        <en><![CDATA[<b>Hi</b> <a href="${l}x">x</a>]]></en><pt_br align="left">Oi <i>x</i></pt_br></copy>
        <copy id="n" clazz="no.Class"><en>[1,2]</en></copy><styleSheet id="s">p{color:#ff0000;}</styleSheet></page>)"};
}

const FuzzTargets NembrelTargets{
    "nembrel",
    {{"nembrel_configuration", readConfiguration, configurationSeeds}, {"nembrel_copy_file", readCopyFile, copySeeds}}};

} // namespace
} // namespace lm::test
