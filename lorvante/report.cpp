/*
 * Prints the solved beam as text lines on REPORT_CHANNEL, in two parts: the heading with model,
 * data and loads, and the table of results. Each part clears the screen first and picks its unit
 * texts and number pictures from one ReportUnits. The unit system changes no value, only the units
 * named and the decimals shown. Every line goes out through line(), so that is the place where the
 * output can be redirected.
 */
#include "lorvante/report.h"

#include <string>
#include <vector>

#include "console/channels.h"
#include "console/picture.h"
#include "console/screen.h"

namespace lorvante {
namespace {

// What changes with the unit system: unit texts and the pictures whose
// decimals follow the size of the unit.
struct ReportUnits {
  const char* modulus;         // the 6-wide text field of the modulus line
  const char* soil;            // appended to the soil picture
  const char* load;            // appended to the uniform load picture
  const char* column_loads;    // force and couple of a column line
  const char* results_units;   // the units line over the results
  const char* result_forces;   // moment, shear and soil pressure of a result row
};

// Any value but 1 selects the international set. Both sets are static, so the returned reference
// stays valid. A load in kN is about ten times the same load in t, so its pictures give up one
// decimal for one more whole digit: ###.## becomes ####.#.
const ReportUnits& units_of(int unit_system) {
  static const ReportUnits technical{
      "kg/cm2",
      "kg/cm3",
      "###.## t/m",
      "###.## t        #####.## tm",
      "                      (tm)     (t)      (kg/cm2)      (cm)       (rad)",
      "####.##  ####.##    ####.##",
  };
  static const ReportUnits international{
      "N/mm2",
      "N/cm3",
      "####.# kN/m",
      "####.# kN       ######.# kNm",
      "                     (kNm)     (kN)     (N/cm2)       (cm)       (rad)",
      "#####.#  #####.#    #####.#",
  };
  return unit_system == 1 ? technical : international;
}

void line(travi::Console& con, const std::string& text) { travi::print_to(con, REPORT_CHANNEL, {text}, true); }

void empty_lines(travi::Console& con, int count) {
  for (int k = 0; k < count; ++k) line(con, "");
}

// The items fill the fields of the picture from left to right, so their order and number have to
// match it.
void picture_line(travi::Console& con, const std::string& picture, const std::vector<travi::PictureItem>& items) {
  line(con, travi::format_with_picture(picture, items));
}

void write_model_and_conventions(travi::Console& con) {
  line(con, "   RISOLUZIONE DI UNO SCHEMA DI TRAVE ELASTICA SU SUOLO ELASTICO CON IL ");
  line(con, "                                METODO DI WINKLER");
  empty_lines(con, 2);
  line(con, "   TIPI DI CARICO AMMESSI: carico uniforme (uguale su tutte le campate)");
  line(con, "                           forze verticali concentrate");
  line(con, "                           coppie concentrate");
  empty_lines(con, 1);
  line(con, "   CONVENZIONE DEI SEGNI PER I RISULTATI:");
  empty_lines(con, 1);
  line(con, "      momento flettente: positivo se tende le fibre inferiori");
  line(con, "      taglio:            positivo se diretto verso il basso, come azione");
  line(con, "                            sulla faccia di normale uscente verso destra");
  line(con, "      abbassamento:      positivo verso il basso");
  line(con, "      rotazione:         positiva se oraria");
  empty_lines(con, 2);
}

// Segment 0 is the left overhang, segments 1 to n - 1 are the spans between columns i and i + 1,
// and segment n is the right overhang. With three columns the spans are 1-2 and 2-3; with one
// column there is no span line.
void write_geometry_and_soil(travi::Console& con, const SoilBeamData& data, const SoilBeamSolution& solution,
                             const ReportUnits& units) {
  const int n = column_count_of(data);
  line(con, "   DATI GEOMETRICI, ELASTICI E CARATTERISTICHE DEL TERRENO:");
  empty_lines(con, 1);
  picture_line(con, "     Larghezza sottofondazione   #.## m", {data.base_width});
  // The two backslashes and the four blanks between them form one text field six characters wide,
  // enough for "kg/cm2"; "N/mm2" is padded with a blank.
  picture_line(con, "     Inerzia trave               #.###### m4", {data.inertia});
  picture_line(con, "     Modulo elastico             ###### \\    \\",
               {data.elastic_modulus, std::string(units.modulus)});
  picture_line(con, "     Numero di pilastri         ##", {data.column_count});
  line(con, "                                    Luce");
  picture_line(con, "     Sbalzo sinistro             #.## m", {data.segment_length[0]});
  for (int i = 1; i <= n - 1; ++i) {
    picture_line(con, "     Campata ##-##              ##.## m",
                 {data.column_number[i], data.column_number[i + 1], data.segment_length[i]});
  }
  picture_line(con, "     Sbalzo destro               #.## m", {data.segment_length[n]});
  picture_line(con, std::string("     Costante del terreno       ##.## ") + units.soil, {data.subgrade_constant});
  picture_line(con, "     Lambda                      #.## 1/m", {solution.lambda});
  picture_line(con, "     Lunghezza caratteristica   ##.## m", {solution.characteristic_length});
  empty_lines(con, 2);
}

void write_loads(travi::Console& con, const SoilBeamData& data, const ReportUnits& units) {
  const int n = column_count_of(data);
  line(con, "     DATI DI CARICO:");
  empty_lines(con, 1);
  // units.load brings the number field as well as the unit, whereas units.soil above is only the
  // unit behind a fixed field.
  picture_line(con, std::string("       Carico uniforme         ") + units.load, {data.uniform_load});
  empty_lines(con, 1);
  line(con, "        Pilastro                  Forza            Coppia");
  empty_lines(con, 1);
  // units.column_loads holds two number fields, so with the column number the picture takes three
  // items.
  const std::string column_picture = std::string("          ##                    ") + units.column_loads;
  for (int i = 1; i <= n; ++i) {
    picture_line(con, column_picture, {data.column_number[i], data.column_force[i], data.column_couple[i]});
    empty_lines(con, 1);
  }
}

// One row per sample point of segment i; settlement in cm and soil
// pressure per cm2 for reading, the rest as computed.
void write_segment_rows(travi::Console& con, const SoilBeamSolution& s, int i, const ReportUnits& units) {
  // Six fields in all: the abscissa, the three in result_forces, then settlement and rotation. A
  // change to result_forces has to keep its three fields, or the later values slip into the wrong
  // columns.
  const std::string row_picture =
      std::string("      x=#.## m     ") + units.result_forces + "    ####.###     #.######";
  // The upper bound is included, so a segment with 10 in points_in_segment prints 11 rows.
  for (int j = 0; j <= s.points_in_segment[i]; ++j) {
    // Dividing by 10 turns t/m2 into kg/cm2 and kN/m2 into N/cm2 alike, so both unit systems share
    // the factor. A settlement of 0.0123 m prints as 1.230.
    picture_line(con, row_picture,
                 {s.local_abscissa[i][j], s.moment[i][j], s.shear[i][j], s.soil_pressure[i][j] / 10,
                  s.settlement[i][j] * 100, s.rotation[i][j]});
  }
}

}  // namespace

void write_report_heading(travi::Console& con, const SoilBeamData& data, const SoilBeamSolution& solution,
                          int unit_system) {
  const ReportUnits& units = units_of(unit_system);
  travi::clear_screen(con);
  write_model_and_conventions(con);
  write_geometry_and_soil(con, data, solution, units);
  write_loads(con, data, units);
}

// Prints the segments from left to right, with the spans between the two overhangs, using the same
// segment numbers as the geometry lines. The units line comes from the same set as the row
// pictures, which keeps units and decimals in step.
void write_results_table(travi::Console& con, const SoilBeamData& data, const SoilBeamSolution& solution,
                         int unit_system) {
  const ReportUnits& units = units_of(unit_system);
  const int n = column_count_of(data);
  travi::clear_screen(con);
  empty_lines(con, 1);
  line(con, "  SOLLECITAZIONI E DEFORMAZIONI DI TRAVE E TERRENO");
  empty_lines(con, 1);
  line(con, "                    Momento   Taglio  Sigma ter. Abbassamento Rotazione");
  line(con, units.results_units);
  empty_lines(con, 1);
  line(con, "    Sbalzo sinistro");
  write_segment_rows(con, solution, 0, units);
  for (int i = 1; i <= n - 1; ++i) {
    empty_lines(con, 1);
    picture_line(con, "    Campata ##-##", {data.column_number[i], data.column_number[i + 1]});
    write_segment_rows(con, solution, i, units);
  }
  empty_lines(con, 1);
  line(con, "    Sbalzo destro");
  write_segment_rows(con, solution, n, units);
  empty_lines(con, 3);
}

}  // namespace lorvante
