#include "console/picture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "console/number_text.h"

namespace travi {
namespace {

using S = std::string;

struct Case {
  S picture;
  std::vector<PictureItem> items;
  S expected;
};

void expect_cases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(format_with_picture(c.picture, c.items), c.expected) << '"' << c.picture << '"';
  }
}

TEST(Picture, WorkedExamples) {
  expect_cases({
      {"###.##", {0.5f}, "  0.50"},
      {"###.##", {12.345f}, " 12.35"},
      {"###.##", {-12.345f}, "-12.35"},
      {"###.##", {99.996f}, "100.00"},
      {"###.##", {-123.4f}, "%-123.40"},
      {"#.##", {-0.5f}, "-.50"},
      {"#.##", {0.5f}, "0.50"},
      {"#.##", {12.5f}, "%12.50"},
      {"#.##", {9.996f}, "%10.00"},
      {"+#.###^^^^", {0.0012346f}, "+1.235E-03"},
      {"+#.###^^^^", {-2.0f}, "-2.000E+00"},
      {"+#.###^^^^", {0.0f}, "+0.000E+00"},
      {"##-", {-12.0f}, "12-"},
      {"##-", {12.0f}, "12 "},
      {"\\    \\", {S("kg/cm2")}, "kg/cm2"},
      {"\\    \\", {S("N/mm2")}, "N/mm2 "},
      // The float's exact value is rounded: 0.125 is exact, 2.675f is
      // stored just below 2.675.
      {"#.##", {0.125f}, "0.13"},
      {"#.##", {2.675f}, "2.67"},
      // Fewer items than fields: the literal after the last used field ends the line.
      {"  ##       ###.## t/m                    ##        ###.## tm", {3.0f, 1.5f},
       "   3         1.50 t/m                    "},
  });
}

TEST(Picture, FieldRules) {
  expect_cases({
      // A field may begin with its point; a value below 1 then has no 0.
      {".##", {0.5f}, ".50"},
      {".##", {1.5f}, "%1.50"},
      // Leading "+": always a sign, counted among the whole places.
      {"+##.##", {3.0f}, " +3.00"},
      {"+##.##", {-0.25f}, " -0.25"},
      // No decimals: rounding half up to a whole number.
      {"##", {2.5f}, " 3"},
      {"##", {-2.5f}, "-3"},
      {"##.", {4.0f}, " 4."},
      // Up to four places of overflow the number is written in full, beyond
      // that in the exponent form of the same field.
      {"#", {12345.0f}, "%12345"},
      {"##.#", {123456.0f}, "%123456.0"},
      {"##.#", {1234567.0f}, "% 1.2E+06"},
      {"##-", {-123.0f}, "%123-"},
      {"###.##^^^^", {1234.5f}, " 12.35E+02"},
      {"+#.##^^^^^", {1.5e-30f}, "+1.50E-030"},
      // A residue of either sign keeps its sign.
      {"###.##", {1e-30f}, "  0.00"},
      {"###.##", {-1e-30f}, " -0.00"},
      // The ends of the float range.
      {"###.##", {std::numeric_limits<float>::max()}, "% 34.03E+37"},
      {"+#.###^^^^", {std::numeric_limits<float>::denorm_min()}, "+1.401E-45"},
      // Floats that hold no number show as an overflow.
      {"###.##", {std::numeric_limits<float>::quiet_NaN()}, "%   NaN"},
      {"###.##", {std::numeric_limits<float>::infinity()}, "%   Inf"},
      {"##-", {-std::numeric_limits<float>::infinity()}, "%-Inf"},
      // Text fields: cut or padded to the width between the backslashes.
      {"\\ \\", {S("kilo")}, "kil"},
      {"\\\\", {S("")}, "  "},
      // What is not a field is copied as it stands.
      {"a\\b ##", {5.0f}, "a\\b  5"},
      {"x + ## - y", {5.0f}, "x +  5 - y"},
      // More items than fields: the picture starts over.
      {"A##B", {1.0f, 2.0f}, "A 1BA 2B"},
      {"##, ", {1.0f, 2.0f, 3.0f}, " 1,  2,  3, "},
      {"ab##cd", {}, "ab"},
  });
}

TEST(Picture, RefusesPicturesTheProgramsCannotHave) {
  EXPECT_THROW(format_with_picture("", {}), std::logic_error);
  EXPECT_THROW(format_with_picture("no fields here + - . ^^^^", {1.0f}), std::logic_error);
  EXPECT_THROW(format_with_picture(S(25, '#'), {1.0f}), std::logic_error);
  EXPECT_THROW(format_with_picture("+##########.##########^^^^", {1.0f}), std::logic_error);
  EXPECT_EQ(format_with_picture(S(24, '#'), {1.0f}), S(23, ' ') + "1");
  EXPECT_THROW(format_with_picture("###", {S("text")}), std::logic_error);
  EXPECT_THROW(format_with_picture("\\  \\", {1.0f}), std::logic_error);
}

// One line of every shape of picture the programs use (their reports and
// pages show the rest).
TEST(Picture, PicturesInUse) {
  expect_cases({
      {"        BASE ANIMA =##.## m        A = ##.##     m2", {0.3f, 0.19f},
       "        BASE ANIMA = 0.30 m        A =  0.19     m2"},
      // An overflow pushes the rest of the line to the right.
      {"      BASE SEZIONE =##.## m       Sx =###.##     m3", {0.7f, -1234.5f},
       "      BASE SEZIONE = 0.70 m       Sx =%-1234.50     m3"},
      {"    ALTEZZA TOTALE =##.## m        I =###.###### m4", {0.5f, 0.0044215f},
       "    ALTEZZA TOTALE = 0.50 m        I =  0.004422 m4"},
      {"     Larghezza sottofondazione   #.## m", {1.2f}, "     Larghezza sottofondazione   1.20 m"},
      {"     Inerzia trave               #.###### m4", {0.0123f}, "     Inerzia trave               0.012300 m4"},
      {"     Numero di pilastri         ##", {3.0f}, "     Numero di pilastri          3"},
      {"     Costante del terreno       ##.## kg/cm3", {2.5f}, "     Costante del terreno        2.50 kg/cm3"},
      {"       Carico uniforme         ###.## t/m", {12.5f}, "       Carico uniforme          12.50 t/m"},
      {"       Carico uniforme         ####.# kN/m", {125.0f}, "       Carico uniforme          125.0 kN/m"},
      {"###.## t        #####.## tm", {50.0f, -12.5f}, S(" 50.00") + " t        " + "  -12.50" + " tm"},
      {"####.# kN       ######.# kNm", {500.0f, -125.0f}, S(" 500.0") + " kN       " + "  -125.0" + " kNm"},
      {"      x=#.## m     ####.##  ####.##    ####.##    ####.###     #.######",
       {1.25f, -12.5f, 30.0f, 0.5f, 1.234f, 0.000123f},
       S("      x=") + "1.25" + " m     " + " -12.50" + "  " + "  30.00" + "    " + "   0.50" + "    " + "   1.234" +
           "     " + "0.000123"},
      {"      x=#.## m     #####.#  #####.#    #####.#    ####.###     #.######",
       {10.0f, -12.5f, 30.0f, 0.5f, 1.234f, 0.000123f},
       S("      x=") + "%10.00" + " m     " + "  -12.5" + "  " + "   30.0" + "    " + "    0.5" + "    " + "   1.234" +
           "     " + "0.000123"},
      {"  ##      ###.## m   ####.# cm   ####.# cm   ####.# cm   ####.# cm  ##.###### m4",
       {1.0f, 5.0f, 30.0f, 50.0f, 0.0f, 0.0f, 0.003125f},
       "   1        5.00 m     30.0 cm     50.0 cm      0.0 cm      0.0 cm   0.003125 m4"},
      {"Modulo di elasticita'     E = ####### kg/cm2", {300000.0f}, "Modulo di elasticita'     E =  300000 kg/cm2"},
      {"Modulo di elasticita'     E = ###### N/mm2", {30000.0f}, "Modulo di elasticita'     E =  30000 N/mm2"},
      {"  ##       ###.## t/m                    ##        ###.## tm", {1.0f, 2.0f, 1.0f, 0.0f},
       S("   1") + "       " + "  2.00" + " t/m                    " + " 1" + "        " + "  0.00" + " tm"},
      {"  ##       ####.# kN/m                    ##        ####.# kNm", {16.0f, -20.0f, 16.0f, 35.5f},
       S("  16") + "       " + " -20.0" + " kN/m                    " + "16" + "        " + "  35.5" + " kNm"},
      {"                                         ##        ###.## tm", {17.0f, 6.25f},
       S(41, ' ') + "17" + "        " + "  6.25" + " tm"},
      {"                                          ##        ####.# kNm", {2.0f, -62.5f},
       S(42, ' ') + " 2" + "        " + " -62.5" + " kNm"},
      {"    ##     +#.###^^^^", {1.0f, 0.0005556f}, "     1     +5.556E-04"},
      {"     Campata ##-##              ##.## m", {1.0f, 2.0f, 5.0f},
       S("     Campata ") + " 1 " + " 2" + "              " + " 5.00" + " m"},
      {"    Campata ##-##", {3.0f, 4.0f}, "    Campata  3  4"},
      {"campata ## -##         m", {2.0f, 3.0f}, "campata  2 - 3         m"},
      {"     Modulo elastico             ###### \\    \\", {300000.0f, S("kg/cm2")},
       "     Modulo elastico             300000 kg/cm2"},
      {"pilastro           forza\\ \\)         coppia\\ \\m)", {S("(kN"), S("(kN")},
       "pilastro           forza(kN)         coppia(kNm)"},
  });
}

// Across the float range a field either holds the rounded value in its
// width or is marked as an overflow; nothing else comes out.
TEST(Picture, SampledFloatsFitOrOverflow) {
  for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 65521) {
    const float x = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    const S fixed = format_with_picture("###.##", {x});
    const S exponent = format_with_picture("+#.###^^^^", {x});
    if (!std::isfinite(x)) {
      ASSERT_EQ(fixed[0], '%');
      continue;
    }
    ASSERT_EQ(exponent.size(), 10u) << exponent;
    ASSERT_NEAR(leading_number(exponent), x, std::fabs(x) * 5e-4f) << exponent;
    if (fixed[0] == '%') {
      ASSERT_GE(std::fabs(x), x < 0 ? 99.995f : 999.995f) << fixed;
    } else {
      ASSERT_EQ(fixed.size(), 6u) << fixed;
      ASSERT_NEAR(leading_number(fixed), x, 0.0051f) << fixed;
    }
  }
}

}  // namespace
}  // namespace travi
