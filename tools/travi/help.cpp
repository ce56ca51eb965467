// The --help texts of travi and its subcommands.
#include "tools/travi/options.h"

namespace travi::cli {

// A const at namespace scope is private to its file unless an extern declaration comes first, so
// for other files to use these texts the header included above must supply one. Adjacent literals
// join into a single string, so each line carries its own newline; leaving one out would run two
// lines together. The command descriptions start in column 13, a width set by influence, the
// longest name: a longer command would move the whole column.
const char* const TRAVI_HELP =
    "Usage: travi COMMAND [ARGUMENT]...\n"
    "       travi --version\n"
    "Beams of any spans, supports, loads and foundations, solved exactly.\n"
    "\n"
    "Commands:\n"
    "  solve     solve a model document (JSON), or a stream of them (JSON Lines)\n"
    "  report    the calculation sheet of a model: A4 PDF, or HTML\n"
    "  import    a LORVANTE or MIRDASCO data file as a model document\n"
    "  influence the influence line of a quantity at a section, or of a reaction\n"
    "  help      the help of a command: travi help solve\n"
    "\n"
    "'travi COMMAND --help' tells more; the model is described in travi-model(5).\n";

// The two usage forms do not mix: the drawing and CSV options stand only in the form for one
// model, and --jsonl has its own. For three lines in with the second unsolvable, the text promises
// three lines out, the second an error object, and exit status 1. The quotes of that sample object
// are escaped because the text is itself a literal.
const char* const SOLVE_HELP =
    "Usage: travi solve [-o OUT] [--csv] [--svg PREFIX] [--png PREFIX]\n"
    "                   [--pdf PREFIX] [--patterns] MODEL.json\n"
    "       travi solve --jsonl [-o OUT] [FILE]\n"
    "Solves a model document and writes its results as JSON (travi-model(5)).\n"
    "MODEL.json or FILE '-' is standard input, OUT '-' standard output (the default).\n"
    "\n"
    "  -o, --output OUT  write the results to OUT\n"
    "      --csv         the points of every span as a CSV table instead of JSON\n"
    "      --jsonl       one model a line in (FILE, or standard input), one result\n"
    "                    a line out, in order; a model that cannot be solved gives\n"
    "                    {\"line\": N, \"error\": \"...\"} on its line and the others go on\n"
    "      --svg PREFIX, --png PREFIX, --pdf PREFIX\n"
    "                    the beam with its moment, shear and deflection diagrams\n"
    "                    in PREFIX.svg, PREFIX.png, PREFIX.pdf; for a model with\n"
    "                    combinations, the envelopes of each in PREFIX-1, PREFIX-2...\n"
    "      --patterns    with the envelopes, the load arrangements that give each\n"
    "                    span's extremes, drawn faint behind them\n"
    "  -h, --help        this text\n"
    "\n"
    "Exit status: 0 solved, 1 a model that cannot be read or solved (with --jsonl:\n"
    "any line), 2 a wrong command line.\n";

// The units are asked for because the file does not carry them: a wrong choice cannot be noticed
// from the data and would give a model with wrong magnitudes. The 1 and 2 here are the same values
// import_lorvante and import_mirdasco take as unit_system, so the numbering has to stay the same
// in both places.
const char* const IMPORT_HELP =
    "Usage: travi import lorvante|mirdasco FILE.dat --units 1|2 [-o OUT]\n"
    "Writes the data file of LORVANTE (a foundation beam on Winkler soil) or of\n"
    "MIRDASCO (a continuous beam) as a model document, read as the program reads it.\n"
    "\n"
    "      --units 1|2   the units the file was written in: 1 technical (t, m),\n"
    "                    2 international (kN, m); a data file does not say\n"
    "  -o, --output OUT  write the model to OUT ('-', the default, is standard output)\n"
    "  -h, --help        this text\n"
    "\n"
    "Exit status: 0 imported, 1 a data file that cannot be read or whose beam cannot\n"
    "be solved, 2 a wrong command line.\n";

// Unlike the other commands, this one names no default for -o and marks it as needed. The format
// follows the ending of SHEET: sheet.htm gives HTML, and '-' has no ending to go by, hence the
// note that standard output gets PDF. Status 1 also covers a sheet that cannot be written.
const char* const REPORT_HELP =
    "Usage: travi report MODEL.json -o SHEET.pdf\n"
    "       travi report MODEL.json -o SHEET.html\n"
    "Solves a model document and writes its calculation sheet: a title block (the\n"
    "model's title, the date, this command's version), the model and the results\n"
    "as tables (reactions, end forces, extremes of every span, the equilibrium check)\n"
    "and the drawings of the beam, the moment, the shear and the deflection.\n"
    "A4 PDF pages, or one HTML page with the drawing inline as SVG for a SHEET\n"
    "whose name ends in .html or .htm. MODEL.json '-' is standard input, SHEET '-'\n"
    "standard output (as PDF).\n"
    "\n"
    "  -o, --output SHEET  where the sheet goes (needed)\n"
    "  -h, --help          this text\n"
    "\n"
    "Exit status: 0 written, 1 a model that cannot be read or solved or a sheet\n"
    "that cannot be written, 2 a wrong command line.\n";

// Two usage forms, as a section is given by --at and a reaction by --node. K counts from 1, while
// node indices in engine::Load count from 0, so node 1 here is index 0 there. With points_per_span
// at 10 the text promises 11 points for a span, plus the one at X, which V doubles to show its
// step.
const char* const INFLUENCE_HELP =
    "Usage: travi influence MODEL.json --quantity M|V|w|theta --at X [--csv] [-o OUT]\n"
    "       travi influence MODEL.json --quantity R --node K [--csv] [-o OUT]\n"
    "The influence line of the beam of MODEL.json (its loads take no part, but a\n"
    "model with unsound loads is refused as by travi solve): the quantity at X,\n"
    "or the reaction force of node K, as a unit downward force stands at each of\n"
    "points_per_span + 1 points of every span and at X, exact at each; for V at X\n"
    "twice, just left of X and then just right (a step of +1).\n"
    "\n"
    "      --quantity Q  M, V (just to the right of X), w, theta, or R a reaction\n"
    "      --at X        the section, from the left end of the beam\n"
    "      --node K      the node of the reaction, from 1\n"
    "      --csv         a table x,Q instead of JSON\n"
    "  -o, --output OUT  write the line to OUT ('-', the default, is standard output)\n"
    "  -h, --help        this text\n"
    "\n"
    "Exit status: 0 done, 1 a model that cannot be read or solved, or a section\n"
    "outside the beam, 2 a wrong command line.\n";

}  // namespace travi::cli
