/*
 * Runs readers of outside input as if the program had just started, and measures what they cost.
 * FuzzTarget::run goes through inFreshRun, which points the storage below `home`, does the work,
 * then resets the globals and removes the folder. Around the reader it takes peak memory and time,
 * records them in the shared `costs` and ends the program when a bound is passed. Seeds are made
 * in the same surroundings, as one of them is the very store file that the setters leave.
 * fuzzTargets() joins the table here with the targets that static objects have registered.
 */
#include "fuzz/targets.h"

#include "controls/math/math_exp.h"
#include "foundation/designpatterns/memento.h"
#include "model/config/config.h"
#include "model/records/class_aliases.h"
#include "model/records/project_file.h"
#include "platform/codec/amf3.h"
#include "platform/codec/compression.h"
#include "platform/codec/zip_archive.h"
#include "platform/core/global.h"
#include "platform/core/time_sources.h"
#include "platform/runtime/files.h"
#include "platform/runtime/folders.h"
#include "platform/runtime/settings.h"
#include "projects/format/project_serializer.h"
#include "services/io/assets_copier.h"
#include "services/lang/language.h"
#include "support/heap_peak.h"

#include <QElapsedTimer>

#include <atomic>
#include <cstdio>

namespace lm::test {
namespace {

FuzzCosts costs;

/// Keeps the most that an input has cost per byte, and writes it to the file that LUMETRAS_FUZZ_COSTS names, if any,
/// whenever it grows: the fuzzer's own output does not reach the program's.
void account(qsizetype size, double peakBytes, double seconds) {
    // An empty input counts as one byte, which keeps the divisions defined: its whole cost becomes
    // its cost per byte.
    const double bytes = double(std::max<qsizetype>(size, 1));
    bool grown = false;
    // Memory and time keep separate records, so the two may come from different inputs. Only a
    // strictly greater value replaces a record, so a tie keeps the earlier input.
    if (peakBytes / bytes > costs.peakBytesPerByte)
        costs.peakBytesPerByte = peakBytes / bytes, costs.peakBytesInput = size, costs.peakBytes = peakBytes,
        grown = true;
    if (seconds / bytes > costs.secondsPerByte)
        costs.secondsPerByte = seconds / bytes, costs.secondsInput = size, costs.seconds = seconds, grown = true;
    const QByteArray path = qgetenv("LUMETRAS_FUZZ_COSTS");
    if (!grown || path.isEmpty())
        return;
    // Mode "w" replaces the former text, so the file holds just the latest two records. If it
    // cannot be opened, the records remain in memory alone.
    if (FILE* file = std::fopen(path.constData(), "w")) {
        std::fprintf(file, "largest peak memory per input byte: %.0f (%.0f bytes for an input of %lld bytes)\n",
                     costs.peakBytesPerByte, costs.peakBytes, static_cast<long long>(costs.peakBytesInput));
        std::fprintf(file, "longest time per input byte: %.3g s (%.3f s for an input of %lld bytes)\n",
                     costs.secondsPerByte, costs.seconds, static_cast<long long>(costs.secondsInput));
        std::fclose(file);
    }
}

using runtime::storagePath;
using runtime::writeFile;

constexpr auto StoreFile = "settings/lumetra_config.amf";

void require(bool condition, const char* what) {
    if (!condition)
        qFatal("%s", what);
}

Ref<ProjectFile> sampleProject() {
    const auto project = make<ProjectFile>();
    project->serialized = make<SerializedObject>();
    project->serialized->data = "state";
    project->addModifier(make<Author>());
    project->addModifier(make<Author>());
    return project;
}

// What decodes must also survive being encoded again, and a project being cloned. Only a
// FormatError counts as a refusal; another exception would leave the reader, which the contract of
// `read` forbids.
void readAmf3(const QByteArray& input) {
    registerModelClassAliases();
    try {
        const Value value = codec::decodeAmf3(input);
        if (const auto project = value.asObject<ProjectFile>())
            project->clone();
        codec::encodeAmf3(value);
    } catch (const codec::FormatError&) {
    }
}

QByteArrayList amf3Seeds() {
    registerModelClassAliases();
    // This map is used twice in the list and once more as a dictionary key, and "text" stands
    // twice, because AMF3 can write a repeated object or string as a reference to its first
    // occurrence.
    const Value shared = Value::map({{"n", 1.5}, {"when", QDateTime::fromSecsSinceEpoch(1)}});
    const Value vector = make<ValueList>(ValueList{{1, 2}, ValueList::Type::IntVector});
    const Value dictionary = make<ValueDictionary>(ValueDictionary{{{shared, XmlText{"<a/>"}}}});
    return {codec::encodeAmf3(Value::list({shared, shared, vector, dictionary, "text", "text"})),
            codec::encodeAmf3(sampleProject())};
}

// Wraps a record as a project file: three header texts, then the record compressed twice.
QByteArray projectFileOf(const QByteArray& record) {
    using enum codec::Compression;
    codec::ByteWriter file;
    for (const char* text : {"smp", "0.1.0", "today"})
        file.writeText(text);
    // Deflate is the inner layer and Zlib the outer one. A zlib stream ends in a checksum over its
    // content, so the record has to be in place before this call.
    file.writeBytes(compress(compress(record, Deflate), Zlib));
    return file.bytes();
}

// Also as the record inside a sound file, since hardly any mutation would get past the checksum.
void readProjectFile(const QByteArray& input) {
    for (const auto& file : {input, projectFileOf(input)}) {
        try {
            // Only a file that gives a project has its description changed. An Error in either
            // call skips the animation reader for this file, and the loop goes on with the next
            // one.
            if (ProjectSerializer::deserialize(file))
                ProjectSerializer::withDescription(file, "changed");
            AnimationSerializer::deserialize(file);
        } catch (const Error&) {
        }
    }
}

// The bare records suit the pass in which readProjectFile does the wrapping itself; the finished
// file suits the pass that takes the input as it is.
QByteArrayList projectFileSeeds() {
    registerModelClassAliases();
    const QByteArray record = codec::encodeAmf3(sampleProject());
    return {record, projectFileOf(record), codec::encodeAmf3(make<AnimationFile>(make<SerializedObject>()))};
}

/// A record whose description is a text of 40 MiB, twice what the texts beside a state may take.
QByteArrayList largestProjectFiles() {
    registerModelClassAliases();
    auto project = sampleProject();
    // The count is 40 * 1,048,576 = 41,943,040 characters. Each takes one byte as UTF-8 in the
    // record but two in a QString, so the text fills 80 MiB once in memory.
    project->setDescription(QString(40 << 20, 'd'));
    return {codec::encodeAmf3(project)};
}

// The input takes the place of the settings store before Config is asked for anything. Whatever
// the bytes were, a login set afterwards must be read back, so a damaged store may lose its
// content but not its use.
void readSettings(const QByteArray& input) {
    writeFile(storagePath(StoreFile), input);
    Config::PASSWORD();
    Config::LATEST_MODULES();
    Config::LANGUAGE();
    Config::getMemento("toolbar");
    Config::UNIQUE_INSTALL_ID();
    Config::setLogin("ada");
    require(Config::LOGIN() == "ada", "The store does not work any more");
}

// The setters fill the store through Config, and the seed is the file they leave, so each value
// must have reached the disk before the last line reads it.
QByteArrayList settingsSeeds() {
    Config::setPassword("pässwörd €");
    Config::setLatestModules(codec::XmlElement::parse("<modules><module id='a'/></modules>"));
    Config::setLanguage(make<Language>());
    Config::saveById("toolbar", codec::encodeAmf3(Value::map({{"open", true}})));
    Config::UNIQUE_INSTALL_ID();
    return {runtime::readFile(storagePath(StoreFile))};
}

// Tries the same bytes as a language archive and as packed assets. A broken language archive must
// still leave at least one language to choose.
void readArchives(const QByteArray& input) {
    writeFile(storagePath("locale/terms.zip"), input);
    Language::load({}, true);
    require(!Language::AVAILABLE_LANGUAGES().empty(), "No language is left");

    VirtualTime time;
    // The storage is `home`/storage, so its parent is `home`; the installation is put beside it,
    // where the last check can count both.
    const QString home = runtime::parentPath(storagePath());
    runtime::folders().installation = home + "/installation";
    writeFile(runtime::installationPath("assets.zlib"), input);
    bool isComplete = false;
    make<AssetsCopier>("assets.zlib", AssetsCopier::Handler{Owner::none(), [&] { isComplete = true; }}, nullptr, true);
    // The copier has ten minutes of virtual time to report completion, and must do so for a broken
    // archive too.
    time.advance(10min);
    require(isComplete, "The unpacking never ends");
    // The two entries are storage and installation. An archive path such as ../x that climbed into
    // `home` would make three, and a deleted folder would leave one.
    require(runtime::listDirectory(home).size() == 2, "Something was written or deleted outside the storage folder");
}

QByteArrayList archiveSeeds() {
    return {codec::ZipArchive::pack({{"version.txt", "9"},
                                     {"en/lang.xml", "<l><id>1</id><name>E</name><abbreviation>en</abbreviation></l>"},
                                     {"en/terms.json", R"({"words":{"OK":"ok"}})"}}),
            codec::ZipArchive::pack({{"help/", ""}, {"help/a.txt", "a"}, {"../x", "x"}})};
}

// Storing credentials comes last, so that it has to work on whatever settings the input left
// behind.
void readDeveloperFile(const QByteArray& input) {
    writeFile(DeveloperSettings::storageFile(), input);
    Config::developer().load();
    Config::getDevCredentials();
    Config::storeDevCredentials("ada", "secret");
}

QByteArrayList developerFileSeeds() {
    return {
        R"(<c><services useServerSuggestedService="true"><server name="a" apiVersion="1.0" isDefault="true">http://a</server>
               </services><login><credentials apiVersion="1.0" login="l" password="p"/></login></c>)",
        R"(<c><!-- old --><services><server isDefault="true">x</server></services><refreshModules>true</refreshModules>
               <analytics><server><![CDATA[y]]></server></analytics><workingModule active="true">M</workingModule></c>)"};
}

void readExpression(const QByteArray& input) {
    try {
        // QString::fromUtf8 replaces invalid sequences instead of failing, so any bytes become a
        // text to parse.
        MathExp expression(QString::fromUtf8(input), 0, {"km", "m", "m/s²"});
        expression.maxMantissaLength();
        expression.variableNames();
        // Only km gets a value, so an expression that names m or m/s² is calculated without one
        // for it.
        expression.calculateWithVariables({MathVariable("km", 1000)});
    } catch (const Error&) {
    }
}

QByteArrayList expressionSeeds() {
    // Between them these hold a number joined to a unit, three kinds of brackets, nested calls, a
    // number without a leading digit and two minus signs in a row.
    return {"2.5km+300m", "-pow((2),[3])×sen(PI/2):{4}", "max(1,ln(E),gamma(.5))--_sqrt_(8,3)"};
}

// Where the fourth entry is left out, `largest` stays null and largestInputs() gives an empty
// list. All the targets here keep the default bounds.
constexpr FuzzTarget Targets[] = {{"amf3", readAmf3, amf3Seeds},
                                  {"project_file", readProjectFile, projectFileSeeds, largestProjectFiles},
                                  {"settings", readSettings, settingsSeeds},
                                  {"archives", readArchives, archiveSeeds, hostileArchives},
                                  {"developer_file", readDeveloperFile, developerFileSeeds},
                                  {"expression", readExpression, expressionSeeds}};

// `work` must not throw: the reset and the removal are plain statements after it, and skipping
// them would carry state into the next run.
void inFreshRun(const QString& home, const std::function<void()>& work) {
    runtime::folders().storage = runtime::folders().desktop = home + "/storage";
    runtime::settings().storeKey = "key";
    // An error that the program reports as uncaught, rather than throwing it to the reader, ends
    // the run here as a crash would.
    problems().on(Problems::UNCAUGHT_ERROR, Owner::none(), [](const Error& error) { qFatal("%s", error.what()); });
    work();
    resetGlobals();
    runtime::removePath(home);
}

} // namespace

void FuzzTarget::run(const QByteArray& input, const QString& home) const {
    inFreshRun(home, [&] {
        // Measured after the fresh run is set up, so that only the reader's own growth counts: a
        // heap at 50 MB that peaks at 80 MB gives 30 MB.
        const std::int64_t before = restartHeapPeak();
        QElapsedTimer timer;
        timer.start();
        read(input);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        const double peak = double(heapPeak() - before);
        // Recorded before the bounds are checked, so that an input which ends the program still
        // appears in the cost file.
        account(input.size(), peak, seconds);
        const double size = double(input.size());
        // With the default bounds, 1,000 bytes may take 201,326,592 + 4,096,000 = 205,422,592
        // bytes at the peak.
        if (peak > bounds.fixedBytes + bounds.bytesPerByte * size)
            qFatal("%s: an input of %lld bytes took %.0f bytes of memory at its peak, beyond its bound of %.0f", name,
                   static_cast<long long>(input.size()), peak, bounds.fixedBytes + bounds.bytesPerByte * size);
        // With the default bounds, an input of 10,000 bytes may take 8 + 2 = 10 seconds.
        if (fuzzTimeBounded && seconds > bounds.fixedSeconds + bounds.secondsPerByte * size)
            qFatal("%s: an input of %lld bytes took %.2f s, beyond its bound of %.2f s", name,
                   static_cast<long long>(input.size()), seconds, bounds.fixedSeconds + bounds.secondsPerByte * size);
    });
}

QByteArrayList FuzzTarget::wellFormedInputs(const QString& home) const {
    QByteArrayList inputs;
    inFreshRun(home, [&] { inputs = seeds(); });
    return inputs;
}

QByteArrayList FuzzTarget::largestInputs(const QString& home) const {
    QByteArrayList inputs;
    if (largest)
        inFreshRun(home, [&] { inputs = largest(); });
    return inputs;
}

const FuzzCosts& fuzzCosts() {
    return costs;
}

namespace {

// Filled by static objects before main, so it is built on first use rather than relying on an order of initialisation.
std::map<std::string, std::vector<FuzzTarget>>& addedTargets() {
    static std::map<std::string, std::vector<FuzzTarget>> targets;
    return targets;
}

} // namespace

// Targets given under a file name already present are appended to its list. The map sorts by that
// name, so the order between files does not depend on which static object was built first.
FuzzTargets::FuzzTargets(const char* file, std::initializer_list<FuzzTarget> targets) {
    auto& kept = addedTargets()[file];
    kept.insert(kept.end(), targets);
}

std::span<const FuzzTarget> fuzzTargets() {
    // Built once, at the first call: a target added later would be missing, so nothing may call
    // this while static objects are still being built. The vector never changes afterwards, which
    // keeps the returned span valid.
    static const std::vector<FuzzTarget> all = [] {
        std::vector<FuzzTarget> targets(std::begin(Targets), std::end(Targets));
        for (const auto& [file, added] : addedTargets())
            targets.insert(targets.end(), added.begin(), added.end());
        return targets;
    }();
    return all;
}

} // namespace lm::test
