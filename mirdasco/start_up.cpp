/*
 * Asks for the unit system and the two destinations, then opens the outputs. Both destinations are
 * asked before either is opened, so a refused results name is reported after the diagrams
 * question. The results channel must be open first, because the diagrams are compared with it to
 * decide whether they share it or get a channel of their own.
 */
#include "mirdasco/start_up.h"

#include "console/channels.h"
#include "console/console.h"
#include "console/line_input.h"
#include "console/open_fault.h"
#include "console/plain_text.h"
#include "console/screen.h"
#include "console/tones.h"

namespace mirdasco {
namespace {

constexpr const char* RESULTS_QUESTION = "      Dove vuoi inviati i risultati ?";
constexpr const char* DIAGRAMS_QUESTION = "      Dove vuoi inviati i diagrammi ?";

void write_lines(travi::Console& con, std::initializer_list<const char*> lines) {
  for (const char* line : lines) travi::write_text(con, line, true);
}

void opening_lines(travi::Console& con) {
  write_lines(con, {"                    MIRDASCO", "", "      Risoluzione di una trave continua - rev. 01.90", "",
                    "", ""});
}

// An answer such as 0 or 3 is not asked again but counts as 2.
int ask_unit_system(travi::Console& con) {
  write_lines(con, {"      Quale sistema di misura vuoi utilizzare ?", "         1 = sistema tecnico"});
  travi::write_text(con, "         2 = sistema internazionale           ", false);
  return travi::ask_line_number(con, "") == 1 ? 1 : 2;
}

// Returns the answer unchecked; a bad name shows up when start_up tries to open it.
std::string ask_destination(travi::Console& con, const char* question) {
  write_lines(con, {"", question, "         indica: CON = schermo", "                 PRN = stampante"});
  travi::write_text(con, "         oppure indica il nome di un file     ", false);
  return travi::ask_line_text(con, "");
}

}  // namespace

Settings start_up(travi::Console& con) {
  travi::hide_key_legend(con);
  travi::clear_screen(con);
  travi::locate(con, 3, 1);
  opening_lines(con);
  Settings settings;
  settings.unit_system = ask_unit_system(con);
  settings.results_name = ask_destination(con, RESULTS_QUESTION);
  settings.diagram_name = ask_destination(con, DIAGRAMS_QUESTION);
  // A destination that would not open is asked for again under the message
  // that says why.
  for (std::string refusal; !(refusal = travi::open_or_say_why(con, RESULTS_CHANNEL, settings.results_name,
                                                                 travi::Direction::report))
                                 .empty();) {
    travi::write_text(con, refusal, true);
    settings.results_name = ask_destination(con, RESULTS_QUESTION);
  }
  // Taken after the loop, since a refusal may have replaced the name.
  settings.results_destination = travi::upper_case(settings.results_name);
  // Leaves with diagram_channel still at RESULTS_CHANNEL when the diagrams go to CON or share the
  // results destination: "prn" and "PRN" match once upper-cased. A refused name goes through all
  // the tests again, so answering CON the second time ends the loop without opening anything.
  for (;;) {
    settings.diagram_destination = travi::upper_case(settings.diagram_name);
    if (settings.diagram_destination == "CON" || settings.diagram_destination == settings.results_destination) break;
    // The results file under another name: a second channel would empty it
    // and write the hard copies over the report.
    if (travi::is_channel_file(con, RESULTS_CHANNEL, settings.diagram_name)) break;
    const std::string refusal =
        travi::open_or_say_why(con, DIAGRAM_CHANNEL, settings.diagram_name, travi::Direction::report);
    if (refusal.empty()) {
      // Set only after the opening succeeds, so the settings do not name a channel that was
      // refused.
      settings.diagram_channel = DIAGRAM_CHANNEL;
      break;
    }
    travi::write_text(con, refusal, true);
    settings.diagram_name = ask_destination(con, DIAGRAMS_QUESTION);
  }
  return settings;
}

}  // namespace mirdasco
