/*
 * Writes the report of a solved beam as text lines on the report channel, which the caller must
 * have opened. The data half comes first and the results half second, both from the same beam and
 * results. The data half already prints the moments of inertia, so the beam has to be solved
 * before either is called. Numbers are laid out by picture strings whose units and decimals follow
 * the unit system, and the tables take their row count from span_count_of.
 */
#include "mirdasco/report.h"

#include <vector>

#include "console/channels.h"
#include "console/picture.h"
#include "mirdasco/solver.h"

namespace mirdasco {
namespace {

using travi::PictureItem;
using travi::TabTo;

// The report's pictures, chosen once by the unit system.
struct Pictures {
  // Takes one number, the elastic modulus.
  const char* modulus;
  // Takes four numbers: span and load, then support and moment.
  const char* load_row;
  // Takes the support and moment alone, set under the right half of load_row, for the support that
  // has no span beside it.
  const char* last_support_row;
  // Takes one value and is repeated along the line for the six points of a span.
  const char* moment;
  // As wide as the moment picture; the blank after the shorter unit keeps the columns in line.
  const char* shear;
};

constexpr Pictures TECHNICAL{
    "Modulo di elasticita'     E = ####### kg/cm2",
    "  ##       ###.## t/m                    ##        ###.## tm",
    "                                         ##        ###.## tm",
    "   ###.## tm",
    "   ###.## t ",
};

constexpr Pictures INTERNATIONAL{
    "Modulo di elasticita'     E = ###### N/mm2",
    "  ##       ####.# kN/m                    ##        ####.# kNm",
    "                                          ##        ####.# kNm",
    "  ####.# kNm",
    "  ####.# kN ",
};

// Seven numbers: the span, its five dimensions and the moment of inertia, with six decimals
// because values in m4 are small.
constexpr const char* SECTION_ROW =
    "  ##      ###.## m   ####.# cm   ####.# cm   ####.# cm   ####.# cm  ##.###### m4";
// The carets hold the place of an exponent, since rotations are far too small for a fixed number
// of decimals.
constexpr const char* ROTATION_ROW = "    ##     +#.###^^^^";
// Twelve characters, like the moment and shear pictures of both systems, so the three rows line
// up. A 7-character label and six values make 79 columns, within an 80-column line; a wider
// picture would break this.
constexpr const char* ABSCISSA = "   ###.## m ";

// Any unit system other than 1 gets the international pictures.
const Pictures& pictures_for(const BeamData& beam) { return beam.unit_system == 1 ? TECHNICAL : INTERNATIONAL; }

void line(travi::Console& con, const std::string& text) { travi::print_to(con, REPORT_CHANNEL, {text}, true); }

void blank_lines(travi::Console& con, int count) {
  for (int i = 0; i < count; ++i) line(con, "");
}

void lines(travi::Console& con, const std::vector<const char*>& texts) {
  for (const char* text : texts) line(con, text);
}

void picture_line(travi::Console& con, const std::string& picture, const std::vector<PictureItem>& items) {
  line(con, travi::format_with_picture(picture, items));
}

// Span and support numbers go through the pictures as floats, like the measured values beside
// them.
float as_number(int i) { return static_cast<float>(i); }

// ESC M selects 12 characters to the inch, so that the 80 columns fit the
// wider printer line.
void printer_setup(travi::Console& con, const std::string& results_destination) {
  // The comparison is exact, so the name must arrive in capitals. For a file or the screen the
  // escape code would end up as stray characters in the text.
  if (results_destination != "PRN" && results_destination != "LPT1") return;
  // At 12 characters to the inch, the 8 inches that hold 80 characters at 10 to the inch hold 96.
  travi::set_printer_width(con, 96);
  line(con, "\x1b" "M");
}

void scheme_and_conventions(travi::Console& con) {
  line(con, "RISOLUZIONE DI UNO SCHEMA DI TRAVE CONTINUA");
  blank_lines(con, 1);
  lines(con, {
                 "Schema geometrico:       aste rettilinee a sezione costante, rettangolare o a T.",
                 "Vincoli esterni:         appoggi fissi.",
                 "Tipi di carico ammessi:  carichi uniformemente distribuiti sulle travi (positivi",
                 "                              se diretti verso il basso);",
                 "                         momenti concentrati sugli appoggi (positivi se orari).",
             });
  blank_lines(con, 1);
  lines(con, {
                 "Convenzione dei segni per i risultati :",
                 "     rotazione:          positiva se oraria;",
                 "     momento flettente:  positivo se tende le fibre inferiori;",
                 "     taglio:             positivo se diretto verso il basso,  come azione  sulla",
                 "                              faccia di normale uscente verso destra.",
             });
  blank_lines(con, 2);
}

// The inertia column comes from the results, the others from the beam as entered.
void section_table(travi::Console& con, const BeamData& beam, const BeamResults& results) {
  line(con, "DATI GEOMETRICI ED ELASTICI");
  blank_lines(con, 1);
  lines(con, {
                 "campata     luce      larghezza    altezza    sporgenza   spessore     momento",
                 "                        anima      totale        ala         ala      d'inerzia",
             });
  const int n = span_count_of(beam);
  for (int i = 1; i <= n; ++i) {
    picture_line(con, SECTION_ROW,
                 {as_number(i), beam.span_length[i], beam.web_width[i], beam.total_height[i],
                  beam.flange_overhang[i], beam.flange_thickness[i], results.span_inertia[i]});
  }
  blank_lines(con, 1);
  picture_line(con, pictures_for(beam).modulus, {beam.elastic_modulus});
  blank_lines(con, 2);
}

// Each row pairs span i with support i, which leaves support n + 1 for a row of its own. Two spans
// give the rows 1 and 1, 2 and 2, then support 3 alone.
void load_table(travi::Console& con, const BeamData& beam) {
  const Pictures& p = pictures_for(beam);
  travi::print_to(con, REPORT_CHANNEL, {"CARICHI UNIFORMI", TabTo{41}, "MOMENTI CONCENTRATI"}, true);
  blank_lines(con, 1);
  travi::print_to(con, REPORT_CHANNEL, {"campata      carico", TabTo{41}, "appoggio     momento"}, true);
  const int n = span_count_of(beam);
  for (int i = 1; i <= n; ++i) {
    picture_line(con, p.load_row, {as_number(i), beam.span_load[i], as_number(i), beam.support_moment[i]});
  }
  picture_line(con, p.last_support_row, {as_number(n + 1), beam.support_moment[n + 1]});
  blank_lines(con, 2);
}

void rotations(travi::Console& con, const BeamData& beam, const BeamResults& results) {
  line(con, "ROTAZIONE DEI NODI");
  blank_lines(con, 1);
  line(con, "   nodo     rotazione");
  const int n = span_count_of(beam);
  // One row for each support, so one more than there are spans.
  for (int j = 1; j <= n + 1; ++j) picture_line(con, ROTATION_ROW, {as_number(j), results.node_rotation[j]});
  blank_lines(con, 1);
}

// Moment and shear at 0, L/5, ... L: the stored end values first, then the
// span rule at the fifths.
void span_block(travi::Console& con, const BeamData& beam, const BeamResults& results, int i) {
  const Pictures& p = pictures_for(beam);
  travi::print_to(con, REPORT_CHANNEL, {"   Campata ", as_number(i)}, true);
  blank_lines(con, 1);
  // The three lists grow in step and must keep equal lengths, because position k in each belongs
  // to the same point of the span.
  std::vector<PictureItem> abscissae{0.0f};
  std::vector<PictureItem> moments{results.moment_left[i]};
  std::vector<PictureItem> shears{results.shear_left[i]};
  for (int j = 1; j <= 5; ++j) {
    // A span of 4.5 m gives 0.9, 1.8, 2.7, 3.6 and 4.5, which with the 0 above makes six points.
    const float x = beam.span_length[i] * as_number(j) / 5;
    const SpanForces forces = span_forces_at(beam, results, i, x);
    abscissae.emplace_back(x);
    moments.emplace_back(forces.moment);
    shears.emplace_back(forces.shear);
  }
  // Each picture takes one number and starts over for the next.
  line(con, "ascissa" + travi::format_with_picture(ABSCISSA, abscissae));
  line(con, "momento" + travi::format_with_picture(p.moment, moments));
  line(con, "taglio " + travi::format_with_picture(p.shear, shears));
  blank_lines(con, 1);
}

}  // namespace

void write_report_data(travi::Console& con, const BeamData& beam, const BeamResults& results,
                       const std::string& results_destination) {
  // Comes before any text so that the whole report is printed in the narrower type.
  printer_setup(con, results_destination);
  // From column 11 a 60-character heading ends at column 70.
  travi::print_to(con, REPORT_CHANNEL, {TabTo{11}, beam.heading}, true);
  blank_lines(con, 2);
  scheme_and_conventions(con);
  section_table(con, beam, results);
  load_table(con, beam);
}

// Continues on the same channel right after write_report_data and sets up no printer, so on its
// own it would print in whatever type is in force.
void write_report_results(travi::Console& con, const BeamData& beam, const BeamResults& results) {
  rotations(con, beam, results);
  line(con, "CARATTERISTICHE DI SOLLECITAZIONE");
  blank_lines(con, 1);
  const int n = span_count_of(beam);
  for (int i = 1; i <= n; ++i) span_block(con, beam, results, i);
}

}  // namespace mirdasco
