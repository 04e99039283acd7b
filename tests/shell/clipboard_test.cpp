#include "platform/codec/amf3.h"
#include "shell/clipboard/clipboard.h"
#include "shell/clipboard/math_function_vo.h"
#include "support/harness.h"

namespace lm {
namespace {

using ModuleClipboard = test::Harness;

TEST_F(ModuleClipboard, ItsSlotsAreIndependentUntilCleared) {
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, 0xFF102030);
    picture.setPixel(1, 0, 0xFF405060);
    const auto bytes = make<QByteArray>("a");
    Clipboard::setBitmapdata(picture);
    Clipboard::saveByteArrayToClipboard(bytes, "raw");
    Clipboard::saveTextToClipboard("text");
    picture.fill(Qt::black);
    *bytes += 'b';

    EXPECT_EQ(*Clipboard::data(), "ab");
    EXPECT_EQ(Clipboard::bitmapdataByteArray().toHex(), "ff102030ff405060");
    EXPECT_TRUE(Clipboard::bitmapdata().hasAlphaChannel());

    Clipboard::cleanAllData();
    EXPECT_TRUE(!Clipboard::data() && Clipboard::text().isNull() && Clipboard::bitmapdata().isNull());
    EXPECT_EQ(Clipboard::bitmapdataWidth(), 2);
}

TEST_F(ModuleClipboard, AFunctionIsReadBackByTheReaderOfItsType) {
    MathFunctionVO::registerAliases();
    const auto function = make<MathFunctionVO>();
    function->color = 0xFFC200FF;
    function->expression = "x*y";
    function->variables = {{make<VarDomain>(), make<VarDomain>("y", -1.5, 2, 7)}};
    const QByteArray bytes = codec::encodeAmf3(function);
    restart();

    const auto read = Clipboard::deserializerForDataType(ClipboardDataTypes::MATH_FUNCTION_VO);
    const auto copy = as<MathFunctionVO>(read(bytes));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->color, 0xFFC200FF);
    EXPECT_EQ(copy->variables->at(1)->min, -1.5);
    EXPECT_EQ(codec::encodeAmf3(copy), bytes);
    EXPECT_FALSE(read(codec::encodeAmf3("other")));
    EXPECT_FALSE(Clipboard::deserializerForDataType("other"));
}

} // namespace
} // namespace lm
