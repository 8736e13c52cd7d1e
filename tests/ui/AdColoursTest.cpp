#include "ui/AdColours.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace quorlin {
namespace {

// CIELAB (D65) of an sRGB colour, by the standard's formulas.
std::array<double, 3> Lab(const QColor& colour)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double r = linear(colour.red());
    const double g = linear(colour.green());
    const double b = linear(colour.blue());
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// How far apart two colours look (CIE 1976): about 2 is the least a person notices, 10 and more
// is plainly another colour.
double Difference(const QColor& a, const QColor& b)
{
    const auto p = Lab(a);
    const auto q = Lab(b);
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

// Twenty colours that look different from each other, and from the text's black or white in
// which the budget line is drawn, on a light theme and a dark one.
TEST(AdColoursTest, TwentyColoursFarApartAndFromTheBudgetLine)
{
    const std::vector<QColor>& palette = AdColours::Palette();
    ASSERT_EQ(palette.size(), AdColours::kPaletteSize);
    ASSERT_EQ(palette.size(), 20u);
    for (std::size_t i = 0; i < palette.size(); ++i) {
        for (std::size_t j = i + 1; j < palette.size(); ++j)
            EXPECT_GE(Difference(palette[i], palette[j]), 20.0)
                << palette[i].name().toStdString() << " " << palette[j].name().toStdString();
        for (const QColor& line : {QColor(Qt::black), QColor(Qt::white)})
            EXPECT_GE(Difference(palette[i], line), 30.0) << palette[i].name().toStdString();
    }
}

// An ad's colour comes from its name: the same whatever its row, and twenty ads get twenty.
TEST(AdColoursTest, EachAdKeepsItsColourWhateverItsRowAndTwentyAreAllApart)
{
    std::vector<std::string> names;
    for (int i = 1; i <= 20; ++i)
        names.push_back("ad" + std::to_string(i) + ".ts");
    const AdColours colours(names);
    std::set<QRgb> seen;
    for (const std::string& name : names)
        seen.insert(colours.Of(name).rgb());
    EXPECT_EQ(seen.size(), 20u);

    const std::vector<std::string> reversed(names.rbegin(), names.rend());
    const AdColours again(reversed);
    for (const std::string& name : names)
        EXPECT_EQ(again.Of(name), colours.Of(name)) << name;

    // A list of fewer ads leaves each its colour where no other takes it: here the three names
    // hash to different colours, so each has the one its name gives.
    const AdColours few({"spring-promo.ts", "b.ts", "a.ts"});
    EXPECT_EQ(few.Of("a.ts"), AdColours::Palette()[19]);  // FNV-1a 2071326719, % 20
    EXPECT_EQ(few.Of("b.ts"), AdColours::Palette()[16]);  // 2294796516
    EXPECT_EQ(few.Of("spring-promo.ts"), AdColours::Palette()[17]);  // 1065971197
    EXPECT_EQ(AdColours({"a.ts"}).Of("a.ts"), few.Of("a.ts"));
}

}  // namespace
}  // namespace quorlin
