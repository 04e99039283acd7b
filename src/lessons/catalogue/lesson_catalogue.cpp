/*
 * Turns a module's app data into a linked catalogue. parseAppData() picks the version entry that
 * fits the running module, makes a model for each entry listed there, adds the words, builds the
 * taxonomy and then joins item nodes to the models of the same id, which must exist by then. The
 * same models are kept in a second list, from which resetAssetsList() offers them again.
 */
#include "lessons/catalogue/lesson_catalogue.h"

#include "animator/lang/locale.h"
#include "foundation/globals/globals.h"
#include "platform/display/texture/asset_manager.h"

namespace lm::lessons {
namespace {

int part(const QStringList& parts, int index) {
    bool ok = false;
    const int value = index < parts.size() ? parts[index].trimmed().toInt(&ok) : 0;
    return ok ? value : 0;
}

} // namespace

// Parts compare as numbers, not as text: "2.10" is above "2.9". "1.2" equals "1.2.0", and a fourth
// part is not looked at.
int LessonCatalogue::compareVersions(const QString& a, const QString& b) {
    const QStringList first = a.split('.'), second = b.split('.');
    for (int i = 0; i < 3; ++i) {
        const int x = part(first, i), y = part(second, i);
        if (x != y)
            return x > y ? 1 : -1;
    }
    return 0;
}

// Expects the entries in ascending order, since the first greater one ends the search. With 1.0,
// 1.2 and 2.0, module 1.5 stops at 2.0 and gets index 1; module 0.9 stops at once and gets 0.
int LessonCatalogue::chooseEntry(const QStringList& entries, const QString& moduleVersion) {
    for (int i = 0; i < entries.size(); ++i) {
        const int order = compareVersions(entries[i], moduleVersion);
        if (order == 0)
            return i;
        if (order > 0)
            return std::max(i - 1, 0);
    }
    return static_cast<int>(entries.size()) - 1;
}

QString LessonCatalogue::parseAppData(const codec::XmlElement& appData, const QString& moduleVersion) {
    QString problem;
    // Models are read only while there are none; words and taxonomy are read in either case.
    if (_models.list().empty()) {
        const auto versions = appData.child("versions");
        if (!versions) {
            problem = MissingVersions;
        } else {
            const auto entries = versions.children("module");
            QStringList numbers;
            for (const auto& entry : entries)
                numbers << entry.child("version").text();
            const int chosen = chooseEntry(numbers, moduleVersion);
            if (chosen < 0)
                problems().warn("LessonCatalogue.parseAppData()", "The app data lists no version of the module");
            else
                for (const auto& model : entries[static_cast<std::size_t>(chosen)].child("models").children()) {
                    auto asset = make<LPLAssetBase>();
                    // Before addAsset(), which files the model under the id it has then.
                    asset->setId(model.child("id").text());
                    _resetList.push_back(asset);
                    _models.addAsset(asset);
                }
        }
    }
    for (const auto& locales : appData.children("locales")) {
        for (const auto& locale : locales.children("locale"))
            for (const auto& word : locale.children("word"))
                animator::Locale::add(word.attribute("key"), word.text(), locale.attribute("lang"),
                                      TaxonomyLocale::LOCALE_CONTEXT);
    }
    _taxonomy.parseData(appData);

    const auto unavailable = assets().getTexture(LPL_UNAVAILABLE_THUMBID);
    for (const auto& node : _taxonomy.nodes()) {
        if (!node->isItem()) {
            node->thumbnail = node->thumb_id.isEmpty() ? nullptr : assets().getTexture(node->thumb_id);
            continue;
        }
        const auto model = _models.getAsset(node->id());
        if (!model)
            problems().warn("LessonCatalogue.parseAppData()", "No model of the catalogue is \"" + node->id() + '"');
        else {
            // The node holds the model weakly and the model holds the node, so the two do not keep
            // each other alive. setTaxonomyNode() replaces the node that setId() made.
            node->lplmodel = model;
            model->setTaxonomyNode(node);
        }
        node->thumbnail = model && !node->thumb_id.isEmpty() ? assets().getTexture(node->thumb_id) : unavailable;
    }
    return problem;
}

void LessonCatalogue::resetAssetsList() {
    // A listed model is not listed twice, but becomes the one found by its id again.
    for (const auto& asset : _resetList)
        _models.addAsset(asset);
}

void LessonCatalogue::destroy() {
    _models.destroy();
    _taxonomy.destroy();
    _resetList.clear();
}

} // namespace lm::lessons
