/*
 * Checks how MathExp turns text into numbers: the values of well-formed texts, the errors of
 * malformed ones, the splitting of letters into names, and calls to functions kept in the shared
 * store of MathFunction. That store outlives a single expression, so the order in which functions
 * are stored, called and removed matters.
 */
#include "controls/math/math_function.h"
#include "platform/core/errors.h"
#include "platform/core/numbers.h"

#include <gmock/gmock.h>

namespace lm {
namespace {

using std::numbers::pi;

TEST(MathExp, Calculates) {
    // A product without a sign ranks with division and goes from left to right: 1/2PI is (1/2)*PI.
    // A second point starts a new number, so 1.2.3 is 1.2 times .3. An unknown name such as pi in
    // small letters counts as 0.
    const std::pair<const char*, double> cases[] = {
        {"ln(E)", 1}, // First, so that nothing has filled the function store yet.
        {"", 0},
        {"2+3*4", 14},
        {"8/2*2", 8},
        {"2-3-4", -5},
        {"{2}*[3]", 6},
        {"2 × 3 ÷ 4", 1.5},
        {"6:3", 2},
        {"8/-2", -4},
        {"2--3", 5},
        {"2-+3", -1},
        {"-(2+3)", -5},
        {"+3-1", 2},
        {"2[3+1]", 8},
        {"1.2.3", 0.36},
        {"1/2PI", pi / 2},
        {"pi", 0},
        {"3000000000*2", 6e9},
        {"sen(PI/2)", 1},
        {"_sqrt_(8,3)", 2},
        {"pow((2),(10))", 1024},
        {"max(1,min(5,7),3)", 5},
        {"max()", -Infinity},
        {"round(-2.5)", -2},
        {"gamma(6)", 120},
        {"gamma()", 0},
        {"abs(.5)", 0.5},
        {"abs([-2])", 2},
        {"2asinh(sinh(1))", 2},
        {"1/0", Infinity}};
    for (const auto& [text, expected] : cases)
        EXPECT_DOUBLE_EQ(MathExp(text).calculate(), expected) << text;
}

TEST(MathExp, MalformedTextsFail) {
    // Nesting this deep has to end in an Error and not in an exhausted stack, for brackets and for
    // calls alike.
    const QString deep = QString(10'000, '(') + "1" + QString(10'000, ')');
    const QString deepCalls = QString("abs(").repeated(5'000) + "1" + QString(5'000, ')');
    for (const QString& text : QStringList{"(", "(2]", "+2", "--3", "3-", "*2", "2***3", "2*-+3", "2+*", "-",
                                           "random(5)", "pow(2)", deep, deepCalls})
        EXPECT_THROW(MathExp(text).calculate(), Error) << text.left(20).toStdString();
}

TEST(MathExp, ReadsKnownNamesLongestFirst) {
    const QStringList names{"m", "km", "mm"};
    const MathVariables values{MathVariable("m", 1), MathVariable("km", 1000), MathVariable("mm", 0.001)};
    // The sum is 5000 + 20.25 - 0.25. Were the shortest name tried first, mm would be read as m
    // times m. The digits of 20.25 give the mantissa length of 4 and the two fraction digits.
    MathExp sum("5km+20.25m-250mm", 0, names);
    EXPECT_EQ(sum.calculateWithVariables(values), 5020);
    EXPECT_FALSE(sum.isSimpleToken());
    EXPECT_EQ(sum.maxMantissaLength(), 4);
    EXPECT_EQ(sum.maxFractionDigits(), 2);
    EXPECT_TRUE(MathExp("-5km", 0, names).isSimpleToken());

    // x counts once though it stands twice. Inside the call the known names do not apply, so km is
    // read there as k and m.
    const MathExp call("x*x+sqrt(4km)", 0, names);
    EXPECT_EQ(call.usedVariables().size(), 1);
    EXPECT_EQ(call.variableNames(), (QStringList{"x", "k", "m"}));
}

TEST(MathExp, CallsReachTheDefinitionStoredAtThatMoment) {
    MathFunction::storeFunction(MathFunction::create("f(x) = 2*x"));
    // The inner call gives 6 and the outer one 12. The same object is calculated again below,
    // after the definition has changed.
    MathExp call("f(f(3))");
    EXPECT_EQ(call.calculate(), 12);

    // This definition calls itself without end, which must be reported as an Error.
    MathFunction::storeFunction(MathFunction::create("f(x)=f(x)+1"));
    EXPECT_THROW(call.calculate(), Error);
    MathFunction::removeStoredFunctionByName("f");
    EXPECT_THROW(call.calculate(), Error);
    EXPECT_FALSE(MathFunction::create("F(x)=x"));
    // A missing argument gives an unset number here, whereas pow(2) above throws.
    EXPECT_FALSE(isSet(MathExp("_sqrt_(8)").calculate()));
}

} // namespace
} // namespace lm
