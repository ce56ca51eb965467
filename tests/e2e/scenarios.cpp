/*
 * Plays the keyboard user for the tests and checks how a run ended. Each walk waits through shows
 * for a text that marks the next screen before it types, so keys do not reach the wrong page. A
 * Folder supplies the working directory through launch() and has to outlive the session that runs
 * in it. The ASSERT checks leave only the helper they stand in, so a caller carries on after a
 * failed walk unless it tests for that itself.
 */
#include "tests/e2e/scenarios.h"

#include <termios.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace travi::e2e {

namespace fs = std::filesystem;

// The extern declarations in the header give these external linkage; a const at namespace scope
// would otherwise be local to this unit.
const char* const bottom_prompt = "INSERIRE IL NUMERO ORDINE DEL PROGRAMMA DESIDERATO";
const char* const enlarge = "Ingrandire il terminale";

void write_file(const fs::path& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are written out before a
  // program is started on the file.
  std::ofstream(path, std::ios::binary) << bytes;
}

const std::string& lorvante_beam() {
  static const std::string beam = test::fixture("lorvante", "example_beam.dat");
  return beam;
}

const std::string& mirdasco_beam() {
  static const std::string beam = test::fixture("mirdasco", "two_spans.dat");
  return beam;
}

std::vector<std::string> listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  // Directory iteration has no fixed order; sorting lets a test compare the whole list.
  std::sort(names.begin(), names.end());
  return names;
}

Folder::Folder() {
  // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
  // pointer to a literal.
  char pattern[] = "/tmp/travi-faults-XXXXXX";
  path = mkdtemp(pattern);
}

Folder::~Folder() {
  std::error_code ignored;
  // The folder comes first: without its own permissions its entries could be neither listed nor
  // removed.
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
  for (const auto& entry : fs::directory_iterator(path, ignored))
    fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
  fs::remove_all(path, ignored);
}

Launch Folder::launch() const {
  Launch l;
  l.work_dir = path;
  return l;
}

void expect_terminal_restored(const Session& session) {
  const termios modes = session.tty_modes();
  EXPECT_TRUE(modes.c_lflag & ECHO);
  EXPECT_TRUE(modes.c_lflag & ICANON);
  EXPECT_TRUE(modes.c_lflag & ISIG);
  EXPECT_TRUE(modes.c_oflag & OPOST);
  EXPECT_TRUE(session.cursor().visible);
  const std::string& out = session.output();
  EXPECT_GT(out.rfind("\x1b[>4;0m"), out.rfind("\x1b[>4;2m")) << "extended keys left on";
  EXPECT_GT(out.rfind("\x1b[?25h"), out.rfind("\x1b[?25l")) << "cursor left hidden";
}

void expect_error_end(Session& session, const std::string& fault) {
  const auto status = session.wait_exit(10);
  ASSERT_TRUE(status) << "still running:\n" << session.screen_text();
  EXPECT_TRUE(status->exited) << "killed by signal " << status->signal;
  EXPECT_EQ(status->code, 1);
  const std::string& out = session.output();
  const std::size_t report = out.rfind(": error: ");
  ASSERT_NE(report, std::string::npos) << "no error report:\n" << session.screen_text();
  // Searched from the last error report on, so the same words earlier in the output do not count.
  EXPECT_NE(out.find(fault, report), std::string::npos) << out.substr(report, 200);
  expect_terminal_restored(session);
}

void expect_signal_end(Session& session, int sig) {
  const auto status = session.wait_exit(10);
  ASSERT_TRUE(status) << "still running:\n" << session.screen_text();
  EXPECT_TRUE(status->exited) << "killed by signal " << status->signal;
  // The program must exit by itself with this status, such as 143 for SIGTERM (15); being killed
  // by the signal fails the check above.
  EXPECT_EQ(status->code, 128 + sig);
  expect_terminal_restored(session);
}

// ---- LORVANTE ------------------------------------------------------------

::testing::AssertionResult shows(Session& session, const std::string& text, int row, double timeout) {
  // Row and timeout change places here; both are numbers, so a mix-up would compile.
  if (session.wait_for_text(text, timeout, row)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "\"" << text << "\" not shown:\n" << session.screen_text();
}

void lorvante_names(Session& lorvante, const std::string& data, const std::string& report) {
  ASSERT_TRUE(shows(lorvante, bottom_prompt, 24, 10));
  lorvante.type("3");
  ASSERT_TRUE(shows(lorvante, "Nome del file che contiene i dati", 10));
  lorvante.type(data);
  lorvante.press("Enter");
  ASSERT_TRUE(shows(lorvante, "CON=schermo, PRN=stampante, oppure nome di un file", 14));
  lorvante.type(report);
}

void past_held_screen(Session& session) {
  ASSERT_TRUE(shows(session, "premere un tasto per continuare", 25, 10));
  session.press("Enter");
}

void lorvante_solve(Session& lorvante, const std::string& data, const std::string& report) {
  lorvante_names(lorvante, data, report);
  lorvante.press("Enter");
}

void lorvante_store(Session& lorvante, const std::string& old_name, const std::string& new_name) {
  ASSERT_TRUE(shows(lorvante, bottom_prompt, 24, 10));
  lorvante.type("2");
  ASSERT_TRUE(shows(lorvante, "INDICAZIONI SUI FILES", 3));
  lorvante.type("SI");
  lorvante.press("Enter");
  lorvante.type(old_name);
  lorvante.press("Enter");
  lorvante.type(new_name);
  lorvante.press("F9");
  for (const char* heading : {"DATI GEOMETRICI ED ELASTICI", "NUMERAZIONE DEI PILASTRI", "LUCI CAMPATE"}) {
    ASSERT_TRUE(shows(lorvante, heading, 3));
    lorvante.press("PgDn");
  }
  ASSERT_TRUE(shows(lorvante, "Carico distribuito", 1));
  lorvante.press("PgDn");
  ASSERT_TRUE(shows(lorvante, "FORZE E MOMENTI CONCENTRATI", 3));
  lorvante.press("PgDn");
}

::testing::AssertionResult picture_shown(Session& session, std::size_t from, double timeout) {
  auto braille = [&] {
    const std::string& out = session.output();
    for (std::size_t at = out.find('\xe2', from); at != std::string::npos; at = out.find('\xe2', at + 1)) {
      // Braille cells, U+2800 to U+28FF, are E2 followed by A0 to A3 in UTF-8; a box line such as
      // U+2500 is E2 94 and is passed over. The byte is held unsigned because a signed char would
      // compare as negative. A character cut off at the end of the output gives 0 and is found on
      // a later try.
      const unsigned char next = at + 1 < out.size() ? out[at + 1] : 0;
      if (next >= 0xa0 && next <= 0xa3) return true;
    }
    return false;
  };
  if (session.wait_until(braille, timeout)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no picture:\n" << session.screen_text();
}

// ---- MIRDASCO ------------------------------------------------------------

void mirdasco_settings(Session& mirdasco, const std::string& results, const std::string& diagrams) {
  ASSERT_TRUE(shows(mirdasco, "Quale sistema di misura vuoi utilizzare ?", 0, 10));
  // The answers are typed ahead without waiting for each question; only page 1 is awaited.
  for (const std::string& answer : {std::string("1"), results, diagrams}) {
    mirdasco.type(answer);
    mirdasco.press("Enter");
  }
  ASSERT_TRUE(shows(mirdasco, "pag.1", 25));
}

void mirdasco_page_one(Session& mirdasco, const std::string& load_name, const std::string& save_name) {
  mirdasco.type(load_name.empty() ? "no" : "si");
  mirdasco.press("Enter");
  // An empty name types nothing, and the Enter below just moves past its field: "trave.dat" with
  // no save name gives si, trave.dat, no, each with Enter.
  mirdasco.type(load_name);
  mirdasco.press("Enter");
  mirdasco.type(save_name.empty() ? "no" : "si");
  mirdasco.press("Enter");
  mirdasco.type(save_name);
}

void mirdasco_pages_through(Session& mirdasco) {
  for (int page = 2; page <= 5; ++page) {
    // Waiting for each label keeps a PgDn from being sent while the page before is still shown.
    ASSERT_TRUE(shows(mirdasco, "pag." + std::to_string(page), 25));
    mirdasco.press("PgDn");
  }
}

}  // namespace travi::e2e
