/*
 * Evaluates function calls and keeps the functions that texts can define. One class plays both
 * parts: an object with body tokens is a definition, and one without is a call that holds
 * arguments. A call calculates its arguments, then looks for a native function and after that for
 * a stored definition, whose parameters it fills in by position. The store is shared by all
 * expressions and gets the predefined functions when the first expression is built.
 */
#include "controls/math/math_function.h"

#include "controls/math/math_tokenizer.h"
#include "platform/core/errors.h"
#include "platform/core/global.h"
#include "platform/core/numbers.h"

#include <QRandomGenerator>
#include <QScopedValueRollback>

namespace lm {
namespace {

using Arguments = const std::vector<double>&;

// `apply` reads its arguments without checking how many there are, so `calculate` compares the
// count first. A function with `AnyCount` must cope with an empty list itself.
struct Native {
    static constexpr int AnyCount = -1;
    int argumentCount;
    double (*apply)(Arguments);
};

template <double (*function)(double)>
constexpr Native unary{1, [](Arguments a) { return function(a[0]); }};

/// The largest value for direction 1 and the smallest for −1; one NaN makes the result NaN.
template <int direction>
double extreme(Arguments values) {
    // Starts from the worst value, so an empty list gives -Infinity for max and Infinity for min.
    // Once the result is NaN, no number replaces it, as comparisons with NaN are false.
    double result = -direction * Infinity;
    for (const double value : values)
        if (std::isnan(value) || direction * value > direction * result)
            result = value;
    return result;
}

const std::map<QString, Native> NATIVE_FUNCTIONS = {
    {"gamma", {Native::AnyCount, [](Arguments a) { return a.empty() ? 0 : std::tgamma(a[0]); }}},
    {"abs", unary<std::fabs>},
    {"acos", unary<std::acos>},
    {"asin", unary<std::asin>},
    {"atan", unary<std::atan>},
    {"atan2", {2, [](Arguments a) { return std::atan2(a[0], a[1]); }}},
    {"ceil", unary<std::ceil>},
    {"cos", unary<std::cos>},
    {"exp", unary<std::exp>},
    {"floor", unary<std::floor>},
    {"log", unary<std::log>},
    {"max", {Native::AnyCount, extreme<1>}},
    {"min", {Native::AnyCount, extreme<-1>}},
    {"pow", {2, [](Arguments a) { return std::pow(a[0], a[1]); }}},
    {"random", {0, [](Arguments) { return QRandomGenerator::global()->generateDouble(); }}},
    {"round", unary<roundHalfUp>},
    {"sin", unary<std::sin>},
    {"sqrt", unary<std::sqrt>},
    {"tan", unary<std::tan>}};

const QHash<QString, QString> ALIAS = {{"sen", "sin"}};

// Each entry has the form that `create` reads. The bodies call native functions only, so the order
// of the entries does not matter. `_sqrt_(8,3)` is pow(8,1/3), which is 2.
constexpr const char* Predefined[] = {"_sqrt_(a,b)=pow(a,1/b)",
                                      "_log_(x,n)=log(x)/log(n)",
                                      "ln(x)=log(x)/log(E)",
                                      "sec(x)=1/cos(x)",
                                      "cossec(x)=1/sin(x)",
                                      "cotan(x)=1/tan(x)",
                                      "asec(x)=acos(1/x)",
                                      "acossec(x)=asin(1/x)",
                                      "acotan(x)=atan(1/x)",
                                      "sinh(x)=(pow(E,x)-pow(E,-x))/2",
                                      "cosh(x)=(pow(E,x)+pow(E,-x))/2",
                                      "tanh(x)=(pow(E,x)-pow(E,-x))/(pow(E,x)+pow(E,-x))",
                                      "cotanh(x)=(pow(E,x)+pow(E,-x))/(pow(E,x)-pow(E,-x))",
                                      "sech(x)=2/(pow(E,x)+pow(E,-x))",
                                      "cossech(x)=2/(pow(E,x)-pow(E,-x))",
                                      "asinh(x)=log(x+sqrt(pow(x,2)+1))",
                                      "acosh(x)=log(x+sqrt(pow(x,2)-1))",
                                      "atanh(x)=0.5*log((1+x)/(1-x))",
                                      "acotanh(x)=0.5*log((x+1)/(x-1))",
                                      "asech(x)=log((1/x)+(sqrt(1-pow(x,2))/x))",
                                      "acossech(x)=log((1/x)+(sqrt(1+pow(x,2))/abs(x)))"};

struct Store {
    std::map<QString, Ref<MathFunction>> functions;
    bool hasPredefined = false;
    // The names that count as parameters while a `MathFunction` is under construction.
    QStringList currentParameters;
    int callLevels = 0; ///< The nesting of all calls under way, which bounds a definition that calls itself.
};

Global<Store> store;

} // namespace

/// Makes the names count as parameters for as long as the constructor that was handed it runs.
class MathFunction::ParameterScope : QScopedValueRollback<QStringList> {
public:
    explicit ParameterScope(const QStringList& names) : QScopedValueRollback(store->currentParameters, names) {}
};

// The scope is a temporary that lives until the delegated constructor returns. It has to exist
// before that constructor's base `MathExp` parses the body, so opening it inside the constructor's
// own braces would be too late. Scopes nest: after a call within a body is built, the definition's
// names are back.
MathFunction::MathFunction(QString name, const QStringList& parameters, const QString& body, int level)
    : MathFunction(ParameterScope(parameters), std::move(name), parameters, body, level) {}

MathFunction::MathFunction(const ParameterScope&, QString name, const QStringList& parameters, const QString& body,
                           int level)
    : MathExp(body, level), _name(std::move(name)) {
    // Replaces what parsing the body collected: a definition lists its declared parameters, and a
    // call lists nothing.
    _usedVariables.clear();
    for (const auto& parameter : parameters) {
        // Arguments are one level deeper than the function, so calls nested in arguments also
        // count towards `MaxDepth`.
        _arguments.push_back(MathTokenizer::getTypedToken(parameter, level + 1));
        if (!_tokens.empty())
            _usedVariables.emplace_back(parameter);
    }
}

double MathFunction::calculate() {
    if (!_tokens.empty())
        return MathExp::calculate();

    std::vector<double> values;
    for (const auto& argument : _arguments) {
        // The arguments are not among `_tokens`, so `setVariablesValues` of the base does not
        // reach them; the values are passed on here, before each calculation.
        argument->setVariablesValues(_usedVariables);
        values.push_back(argument->calculate());
    }
    // Native functions come first, so a stored function with the name of a native one is not
    // reached by a call.
    const auto native = NATIVE_FUNCTIONS.find(_name);
    if (native == NATIVE_FUNCTIONS.end())
        return callStored(values);
    const auto [count, apply] = native->second;
    if (count != Native::AnyCount && count != std::ssize(values))
        throw Error("MathFunction: " + _name + " takes " + QString::number(count) + " arguments");
    return apply(values);
}

double MathFunction::callStored(const std::vector<double>& values) const {
    const auto stored = getStoredFunction(_name);
    if (!stored)
        throw Error("MathFunction: " + _name + " is not defined");
    // Adds the depth of this call within its text, plus one, and takes it back on return or on a
    // throw. A call at level 3 counts as 4. When the sum exceeds 400, a definition that calls
    // itself ends in an error instead of exhausting the stack.
    const QScopedValueRollback nested(store->callLevels, store->callLevels + level() + 1);
    if (store->callLevels > 2 * MaxDepth)
        throw Error("MathFunction: the calls of " + _name + " are nested too deeply");

    MathVariables variables;
    // The definition's parameters set the count: for f(a,b), the call f(2) leaves b as NaN, and
    // f(2,3,4) ignores the 4.
    for (std::size_t i = 0; i < stored->_arguments.size(); ++i)
        if (const auto parameter = as<MathVariable>(stored->_arguments[i]))
            variables.emplace_back(parameter->name(), i < values.size() ? values[i] : NaN);
    return stored->calculateWithVariables(variables);
}

// Gives the name under which the function is found, so "sen" becomes "sin", or an empty string for
// an unknown name.
QString MathFunction::resolveName(const QString& text) {
    const QString name = ALIAS.value(text, text);
    return NATIVE_FUNCTIONS.contains(name) || store->functions.contains(name) ? name : QString();
}

// Splits "sec(x)=1/cos(x)" into the name sec, the parameter x and the body 1/cos(x). A text that
// does not have this form gives null, while a malformed body can throw.
Ref<MathFunction> MathFunction::create(QString definition) {
    static const QRegularExpression form(R"(([$_a-z0-9α-ω]+)\(([$_a-z0-9α-ω,]*)\)=(.+))");
    const auto match = form.match(definition.remove(' '));
    if (!match.hasMatch())
        return nullptr;
    return make<MathFunction>(match.captured(1), match.captured(2).split(','), match.captured(3));
}

void MathFunction::init() {
    // The flag is set before the loop because each definition is itself a `MathExp`, whose
    // constructor calls `init` again; set later, this would recurse without end.
    if (std::exchange(store->hasPredefined, true))
        return;
    for (const char* definition : Predefined)
        storeFunction(create(definition));
}

void MathFunction::storeFunction(const Ref<MathFunction>& function) {
    // A function stored under the same name is replaced.
    store->functions[function->name()] = function;
}

Ref<MathFunction> MathFunction::getStoredFunction(const QString& name) {
    const auto found = store->functions.find(name);
    return found == store->functions.end() ? nullptr : found->second;
}

void MathFunction::removeStoredFunction(const Ref<MathFunction>& function) {
    // Compares the object and not its name, so a newer function that has taken over the name
    // stays.
    std::erase_if(store->functions, [&](const auto& entry) { return entry.second == function; });
}

void MathFunction::removeStoredFunctionByName(const QString& name) {
    // A predefined function removed this way stays away until `clearStoredFunctions` resets the
    // flag.
    store->functions.erase(name);
}

void MathFunction::clearStoredFunctions() {
    store->functions.clear();
    // Lets the next expression that is built bring the predefined functions back; functions stored
    // by callers stay gone.
    store->hasPredefined = false;
}

bool MathFunction::isParameter(const QString& text) {
    // A call's arguments stand in the same list, and ".5" or "[2]" among them must not pass for a name.
    static const QRegularExpression notInAName(R"([.:([{])");
    return MathTokenizer::isKnownVariable(text, store->currentParameters) && !text.contains(notInAName);
}

} // namespace lm
