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

// Every picture of the programs, with a typical line and one that overflows.
TEST(Picture, PicturesInUse) {
  expect_cases({
      {"        BASE ANIMA =##.## m        A = ##.##     m2", {0.3f, 0.19f},
       "        BASE ANIMA = 0.30 m        A =  0.19     m2"},
      {"        BASE ANIMA =##.## m        A = ##.##     m2", {123.5f, 0.19f},
       "        BASE ANIMA =%123.50 m        A =  0.19     m2"},
      {"      BASE SEZIONE =##.## m       Sx =###.##     m3", {0.7f, 0.0123f},
       "      BASE SEZIONE = 0.70 m       Sx =  0.01     m3"},
      {"      BASE SEZIONE =##.## m       Sx =###.##     m3", {0.7f, -1234.5f},
       "      BASE SEZIONE = 0.70 m       Sx =%-1234.50     m3"},
      {"       ALTEZZA ALA =##.## m       XG = ##.##     m ", {0.1f, 0.2079f},
       "       ALTEZZA ALA = 0.10 m       XG =  0.21     m "},
      {"       ALTEZZA ALA =##.## m       XG = ##.##     m ", {0.1f, 100.0f},
       "       ALTEZZA ALA = 0.10 m       XG = %100.00     m "},
      {"    ALTEZZA TOTALE =##.## m        I =###.###### m4", {0.5f, 0.0044215f},
       "    ALTEZZA TOTALE = 0.50 m        I =  0.004422 m4"},
      {"    ALTEZZA TOTALE =##.## m        I =###.###### m4", {0.5f, 1234.5f},
       "    ALTEZZA TOTALE = 0.50 m        I =%1234.500000 m4"},
      {"     Larghezza sottofondazione   #.## m", {1.2f}, "     Larghezza sottofondazione   1.20 m"},
      {"     Larghezza sottofondazione   #.## m", {25.0f}, "     Larghezza sottofondazione   %25.00 m"},
      {"     Inerzia trave               #.###### m4", {0.0123f}, "     Inerzia trave               0.012300 m4"},
      {"     Inerzia trave               #.###### m4", {-0.5f}, "     Inerzia trave               -.500000 m4"},
      {"     Inerzia trave               #.###### m4", {12.5f}, "     Inerzia trave               %12.500000 m4"},
      {"     Numero di pilastri         ##", {3.0f}, "     Numero di pilastri          3"},
      {"     Numero di pilastri         ##", {150.0f}, "     Numero di pilastri         %150"},
      {"     Sbalzo sinistro             #.## m", {0.75f}, "     Sbalzo sinistro             0.75 m"},
      {"     Sbalzo sinistro             #.## m", {-1.5f}, "     Sbalzo sinistro             %-1.50 m"},
      {"     Sbalzo destro               #.## m", {0.0f}, "     Sbalzo destro               0.00 m"},
      {"     Sbalzo destro               #.## m", {10.0f}, "     Sbalzo destro               %10.00 m"},
      {"     Costante del terreno       ##.## kg/cm3", {2.5f}, "     Costante del terreno        2.50 kg/cm3"},
      {"     Costante del terreno       ##.## N/cm3", {100.0f}, "     Costante del terreno       %100.00 N/cm3"},
      {"     Lambda                      #.## 1/m", {0.35f}, "     Lambda                      0.35 1/m"},
      {"     Lambda                      #.## 1/m", {12.25f}, "     Lambda                      %12.25 1/m"},
      {"     Lunghezza caratteristica   ##.## m", {2.86f}, "     Lunghezza caratteristica    2.86 m"},
      {"     Lunghezza caratteristica   ##.## m", {-100.0f}, "     Lunghezza caratteristica   %-100.00 m"},
      {"       Carico uniforme         ###.## t/m", {12.5f}, "       Carico uniforme          12.50 t/m"},
      {"       Carico uniforme         ###.## t/m", {-1000.0f}, "       Carico uniforme         %-1000.00 t/m"},
      {"       Carico uniforme         ####.# kN/m", {125.0f}, "       Carico uniforme          125.0 kN/m"},
      {"       Carico uniforme         ####.# kN/m", {-12345.0f}, "       Carico uniforme         %-12345.0 kN/m"},
      {"          ##                    ", {7.0f}, "           7                    "},
      {"          ##                    ", {100.0f}, "          %100                    "},
      {"###.## t        #####.## tm", {50.0f, -12.5f}, S(" 50.00") + " t        " + "  -12.50" + " tm"},
      {"###.## t        #####.## tm", {5000.0f, 1.0f}, S("%5000.00") + " t        " + "    1.00" + " tm"},
      {"####.# kN       ######.# kNm", {500.0f, -125.0f}, S(" 500.0") + " kN       " + "  -125.0" + " kNm"},
      {"####.# kN       ######.# kNm", {-50000.0f, 1.0f}, S("%-50000.0") + " kN       " + "     1.0" + " kNm"},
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
      {"  ##      ###.## m   ####.# cm   ####.# cm   ####.# cm   ####.# cm  ##.###### m4",
       {1.0f, 1234.0f, 30.0f, 50.0f, 20.0f, 10.0f, 0.0044215f},
       "   1      %1234.00 m     30.0 cm     50.0 cm     20.0 cm     10.0 cm   0.004422 m4"},
      {"Modulo di elasticita'     E = ####### kg/cm2", {300000.0f}, "Modulo di elasticita'     E =  300000 kg/cm2"},
      {"Modulo di elasticita'     E = ####### kg/cm2", {12345678.0f}, "Modulo di elasticita'     E = %12345678 kg/cm2"},
      {"Modulo di elasticita'     E = ###### N/mm2", {30000.0f}, "Modulo di elasticita'     E =  30000 N/mm2"},
      {"Modulo di elasticita'     E = ###### N/mm2", {1234567.0f}, "Modulo di elasticita'     E = %1234567 N/mm2"},
      {"  ##       ###.## t/m                    ##        ###.## tm", {1.0f, 2.0f, 1.0f, 0.0f},
       S("   1") + "       " + "  2.00" + " t/m                    " + " 1" + "        " + "  0.00" + " tm"},
      {"  ##       ###.## t/m                    ##        ###.## tm", {1.0f, 2.0f, 1.0f, -1500.0f},
       S("   1") + "       " + "  2.00" + " t/m                    " + " 1" + "        " + "%-1500.00" + " tm"},
      {"  ##       ####.# kN/m                    ##        ####.# kNm", {16.0f, -20.0f, 16.0f, 35.5f},
       S("  16") + "       " + " -20.0" + " kN/m                    " + "16" + "        " + "  35.5" + " kNm"},
      {"  ##       ####.# kN/m                    ##        ####.# kNm", {1.0f, 20000.0f, 1.0f, 0.0f},
       S("   1") + "       " + "%20000.0" + " kN/m                    " + " 1" + "        " + "   0.0" + " kNm"},
      {"                                         ##        ###.## tm", {17.0f, 6.25f},
       S(41, ' ') + "17" + "        " + "  6.25" + " tm"},
      {"                                         ##        ###.## tm", {17.0f, 1000.0f},
       S(41, ' ') + "17" + "        " + "%1000.00" + " tm"},
      {"                                          ##        ####.# kNm", {2.0f, -62.5f},
       S(42, ' ') + " 2" + "        " + " -62.5" + " kNm"},
      {"                                          ##        ####.# kNm", {2.0f, -10000.0f},
       S(42, ' ') + " 2" + "        " + "%-10000.0" + " kNm"},
      {"   ###.## tm", {-6.25f}, "    -6.25 tm"},
      {"   ###.## tm", {-1234.5f}, "   %-1234.50 tm"},
      {"  ####.# kNm", {-62.5f}, "   -62.5 kNm"},
      {"  ####.# kNm", {12345.6f}, "  %12345.6 kNm"},
      {"   ###.## t ", {3.75f}, "     3.75 t "},
      {"   ###.## t ", {-100.0f}, "   %-100.00 t "},
      {"  ####.# kN ", {37.5f}, "    37.5 kN "},
      {"  ####.# kN ", {-1000.0f}, "  %-1000.0 kN "},
      {"   ###.## m ", {2.0f}, "     2.00 m "},
      {"   ###.## m ", {1000.0f}, "   %1000.00 m "},
      {"    ##     +#.###^^^^", {1.0f, 0.0005556f}, "     1     +5.556E-04"},
      {"    ##     +#.###^^^^", {100.0f, -0.0005556f}, "    %100     -5.556E-04"},
      {"     Campata ##-##              ##.## m", {1.0f, 2.0f, 5.0f},
       S("     Campata ") + " 1 " + " 2" + "              " + " 5.00" + " m"},
      {"     Campata ##-##              ##.## m", {100.0f, 2.0f, 5.0f},
       S("     Campata ") + "%100 " + " 2" + "              " + " 5.00" + " m"},
      {"    Campata ##-##", {3.0f, 4.0f}, "    Campata  3  4"},
      {"    Campata ##-##", {3.0f, 400.0f}, "    Campata  3 %400"},
      {"campata ## -##         m", {2.0f, 3.0f}, "campata  2 - 3         m"},
      {"campata ## -##         m", {2.0f, -30.0f}, "campata  2 -%-30         m"},
      {"     Modulo elastico             ###### \\    \\", {300000.0f, S("kg/cm2")},
       "     Modulo elastico             300000 kg/cm2"},
      {"     Modulo elastico             ###### \\    \\", {30000000.0f, S("N/mm2")},
       "     Modulo elastico             %30000000 N/mm2 "},
      {"pilastro           forza\\ \\)         coppia\\ \\m)", {S("(kN"), S("(kN")},
       "pilastro           forza(kN)         coppia(kNm)"},
      {"pilastro           forza\\ \\)         coppia\\ \\m)", {S("(tonn"), S("(t")},
       "pilastro           forza(to)         coppia(t m)"},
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
