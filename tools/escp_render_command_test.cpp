/*
 * Runs escp_render_main in the test process with string streams for its output, and checks the
 * exit status, the exact messages and the files left behind. CommandLineTest covers bad arguments,
 * refused inputs, PNG and PDF output and the page limit. SpoolTest builds on it and points
 * spooler_ at a shell script, so that what lp would get can be read back from files. PDFs are
 * judged through pdfinfo and pdftotext, and the last test runs the built programs through a shell
 * instead.
 */
#include "tools/escp_render_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "console/glyphs.h"
#include "tools/escp_render_test_support.h"

namespace travi::escp {
namespace {

using namespace travi::escp::testing;
namespace fs = std::filesystem;

// The column count goes in as two bytes, low byte first: 300 columns give 44 and 1, as 44 + 256 *
// 1 = 300.
std::string image(char command, const std::string& columns) {
  return ascii_escp(std::string(1, command) + static_cast<char>(columns.size() % 256) +
                    static_cast<char>(columns.size() / 256) + columns);
}

class CommandLineTest : public ::testing::Test {
 protected:
  int run(const std::vector<std::string>& args) {
    // Both streams are emptied first, so an expectation sees the text of the latest run only.
    out_.str("");
    err_.str("");
    return escp_render_main(args, out_, err_, spooler_);
  }
  std::string path(const std::string& name) const { return scratch_ / name; }
  void write(const std::string& name, const std::string& bytes) { write_bytes(path(name), bytes); }

  Scratch scratch_;
  std::ostringstream out_, err_;
  // Handed to each run; SpoolTest replaces it with the path of its script.
  std::string spooler_ = "lp";
};

// These lines fail in parse, before a file is opened, so "in" need not exist. 720 is a valid
// resolution and is refused here only because it stands beside --pdf.
TEST_F(CommandLineTest, BadUsageIsTwo) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {}, {"in"}, {"in", "out", "more"}, {"in", "out", "--dpi"}, {"in", "out", "--dpi", "300"},
           {"in", "out", "--dpi", "1080"}, {"in", "out", "--dpi", "x"}, {"in", "out", "--colour"},
           {"in", "out", "--max-pages", "0"}, {"in", "out", "--max-pages"}, {"--pdf", "in"},
           {"--pdf", "in", "out", "--dpi", "720"}, {"--lp"}, {"--lp", "in", "office", "more"}}) {
    EXPECT_EQ(run(args), 2) << ::testing::PrintToString(args);
    EXPECT_NE(err_.str().find("usage: escp_render INPUT OUTPUT_PREFIX"), std::string::npos);
  }
  EXPECT_EQ(run({"--help"}), 0);
  EXPECT_NE(out_.str().find("escp_render --lp INPUT [DESTINATION] [--max-pages N]"), std::string::npos);
}

TEST_F(CommandLineTest, BadInputIsOne) {
  EXPECT_EQ(run({path("missing.prn"), path("page")}), 1);
  // stat fails on a missing file without refusing it; the open after it fails too and supplies the
  // reason in brackets.
  EXPECT_EQ(err_.str(), "escp_render: cannot read " + path("missing.prn") + " (No such file or directory)\n");
  // Five bytes remain of the image: ESC, K, the count 2 and 0, and one column. The command needs 4
  // + 2 = 6, and its ESC stands at offset 2, after A and B.
  write("cut.prn", "AB" + image('K', "\x01\x02").substr(0, 5));
  EXPECT_EQ(run({path("cut.prn"), path("page")}), 1);
  EXPECT_EQ(err_.str(), "escp_render: " + path("cut.prn") + ": offset 2: ESC K (0x4B) bit image of 2 columns cut short by the end of the data\n");
  // The whole stream is parsed before a page is written, so the A and B ahead of the fault leave
  // no picture.
  EXPECT_FALSE(fs::exists(path("page-001.png")));
  write("good.prn", "A");
  EXPECT_EQ(run({path("good.prn"), path("no/such/folder/page")}), 1);
  // Only the start is compared: the PNG path replaces the writer's error with the file name and
  // gives no system reason, unlike the PDF path below.
  EXPECT_NE(err_.str().find("cannot write"), std::string::npos);
  EXPECT_EQ(run({"--pdf", path("good.prn"), path("no/such/folder/page.pdf")}), 1);
  EXPECT_EQ(err_.str(), "escp_render: cannot write " + path("no/such/folder/page.pdf") + " (No such file or directory)\n");
}

// A FIFO would block the open until a writer comes, a device could be
// endless: only regular files are read, and none larger than a printer
// stream can be.
TEST_F(CommandLineTest, RefusesWhatIsNoPrinterStream) {
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  const int socket_fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address was zeroed and its last byte is not copied over, so the name stays
  // null-terminated.
  path("socket").copy(address.sun_path, sizeof address.sun_path - 1);
  // bind alone creates the socket file; nothing has to listen on it.
  ASSERT_EQ(::bind(socket_fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  fs::create_directory(path("folder"));
  // Sparse: 64 MB and one byte that take no disk and are not read.
  std::ofstream(path("huge.prn")).close();
  // 64 << 20 is 67108864 bytes, which is still accepted; one more is the smallest size refused.
  fs::resize_file(path("huge.prn"), (std::size_t{64} << 20) + 1);
  struct Case {
    std::string input, message;
  };
  const std::vector<Case> cases = {
      {path("folder"), path("folder") + " is a directory, not a printer stream"},
      {path("fifo"), path("fifo") + " is a FIFO, not a printer stream"},
      {"/dev/zero", "/dev/zero is a character device, not a printer stream"},
      {path("socket"), path("socket") + " is a socket, not a printer stream"},
      {path("huge.prn"), path("huge.prn") + " is larger than 64 MB, more than any printer stream"},
  };
  for (const Case& c : cases) {
    // The refusal comes from read_input, before the kind of output matters, so both kinds must
    // give the same message.
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{c.input, path("page")}, {"--pdf", c.input, path("page.pdf")}}) {
      EXPECT_EQ(run(args), 1) << c.input;
      EXPECT_EQ(err_.str(), "escp_render: " + c.message + "\n");
    }
  }
  ::close(socket_fd);
  EXPECT_TRUE(fs::is_empty(path("folder")));
  EXPECT_FALSE(fs::exists(path("page.pdf")));
}

// Standard input may be a pipe, but it is not read past the bound either.
TEST_F(CommandLineTest, StandardInputIsBoundedToo) {
  // Standard input belongs to the whole test process: it is kept here and put back before the
  // expectations.
  const int saved = ::dup(STDIN_FILENO);
  // An endless source, refused by name in the test above but let through as standard input, where
  // the kind of file is not checked. Only the bound on the bytes read can end this run.
  const int zero = ::open("/dev/zero", O_RDONLY);
  ::dup2(zero, STDIN_FILENO);
  const int status = run({"--pdf", "-", path("page.pdf")});
  ::dup2(saved, STDIN_FILENO);
  ::close(zero);
  ::close(saved);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err_.str(), "escp_render: standard input is larger than 64 MB, more than any printer stream\n");
}

// The same file by device and inode, whatever the name.
TEST_F(CommandLineTest, NeverWritesOverItsInput) {
  // The literal is split because B is a hex digit and would otherwise be taken into the \x escape.
  // The stream makes two pages, A and B.
  const std::string stream = "A\x0c" "B";
  // Page 1 of the prefix "page" gets just this name, so the input stands where the first picture
  // would go.
  write("page-001.png", stream);
  write("job.pdf", stream);
  // A second name for the same inode, which a comparison of paths would miss.
  fs::create_hard_link(path("job.pdf"), path("link.pdf"));
  struct Case {
    std::vector<std::string> args;
    std::string victim;
  };
  const std::vector<Case> cases = {
      {{path("page-001.png"), path("page")}, path("page-001.png")},
      {{"--pdf", path("job.pdf"), path("job.pdf")}, path("job.pdf")},
      {{"--pdf", path("job.pdf"), path("link.pdf")}, path("link.pdf")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(run(c.args), 1) << c.victim;
    EXPECT_EQ(err_.str(), "escp_render: " + c.victim + " is the input file; it is left as it is\n");
  }
  EXPECT_EQ(read_bytes(path("page-001.png")), stream);
  EXPECT_EQ(read_bytes(path("job.pdf")), stream);
  // The refusal covers the whole job: page 2 has a free name and is not written either.
  EXPECT_FALSE(fs::exists(path("page-002.png")));
}

TEST_F(CommandLineTest, WritesOnePngAPage) {
  // The form feed also returns to the left edge, so B starts in the top left corner of page 2.
  write("two.prn", "A\x0c" "B");
  ASSERT_EQ(run({path("two.prn"), path("page"), "--dpi", "720"}), 0) << err_.str();
  EXPECT_EQ(out_.str(), path("page-001.png") + "\n" + path("page-002.png") + "\n");
  png_image png{};
  // libpng's simplified reader refuses an image whose version is not set beforehand.
  png.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&png, path("page-002.png").c_str()));
  // Has to be set before PNG_IMAGE_SIZE, which depends on it: grey takes one byte a pixel, so
  // pixels[n] is pixel n of the top row for n below the width.
  png.format = PNG_FORMAT_GRAY;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(png));
  ASSERT_TRUE(png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr));
  ASSERT_EQ(png.width, 8u * 720);
  ASSERT_EQ(png.height, 11u * 720);
  // 'B' has its first glyph line lit from the left: ink there, paper beside.
  const auto rows = glyph_rows(8, 'B');
  // Checks the premise of the next line: the leftmost bit of the top glyph row is lit.
  ASSERT_TRUE(rows[0] & 0x80);
  EXPECT_EQ(pixels[0], 0);
  // A character is a tenth of an inch wide, 72 pixels at 720 dpi, so pixel 100 lies to the right
  // of the B.
  EXPECT_EQ(pixels[100], 255);
  EXPECT_FALSE(fs::exists(path("page-003.png")));
}

// The newline of the shell output stays, hence "2\n" in the comparisons. The name goes between
// single quotes and must not hold one itself.
std::string pages_of_pdf(const std::string& pdf) {
  return command_output("pdfinfo '" + pdf + "' | sed -n 's/^Pages: *//p'");
}

TEST_F(CommandLineTest, WritesAPdfToAFileOrStandardOutput) {
  write("two.prn", "A\x0c" "B");
  ASSERT_EQ(run({"--pdf", path("two.prn"), path("two.pdf")}), 0) << err_.str();
  // A PDF run does not list its file, as a PNG run does; with - the same stream carries the
  // document, and a stray line would spoil it.
  EXPECT_EQ(out_.str(), "");
  EXPECT_EQ(pages_of_pdf(path("two.pdf")), "2\n");
  ASSERT_EQ(run({"--pdf", path("two.prn"), "-"}), 0) << err_.str();
  write("out.pdf", out_.str());
  EXPECT_EQ(pages_of_pdf(path("out.pdf")), "2\n");
}

TEST_F(CommandLineTest, StopsAtTheMaximumOfPagesAndSaysSo) {
  write("three.prn", "A\x0c" "B\x0c" "C");
  // The status is 1 although two pages were written and listed: a shortened job is not a success.
  EXPECT_EQ(run({path("three.prn"), path("page"), "--max-pages", "2"}), 1);
  EXPECT_EQ(out_.str(), path("page-001.png") + "\n" + path("page-002.png") + "\n");
  EXPECT_EQ(err_.str(), "escp_render: " + path("three.prn") + ": more than 2 pages; only the first were written (--max-pages)\n");
  EXPECT_EQ(run({"--pdf", path("three.prn"), path("three.pdf"), "--max-pages", "2"}), 1);
  EXPECT_EQ(pages_of_pdf(path("three.pdf")), "2\n");
  // Exactly at the limit nothing is cut: the third page has index 2, which is below 3 but not
  // below the 2 of the run before.
  EXPECT_EQ(run({"--pdf", path("three.prn"), path("three.pdf"), "--max-pages", "3"}), 0);
  EXPECT_EQ(pages_of_pdf(path("three.pdf")), "3\n");
}

// A stand-in for the spooler's lp: it keeps its arguments and what it
// reads, and ends as its body says.
class SpoolTest : public CommandLineTest {
 protected:
  // The name holds a slash, so it is not looked up on PATH. The script needs the execute
  // permission to be started, and a second call replaces the first body.
  void install_lp(const std::string& body) {
    spooler_ = path("bin/lp");
    fs::create_directories(path("bin"));
    write("bin/lp", "#!/bin/sh\n" + body + "\n");
    fs::permissions(spooler_, fs::perms::owner_all);
  }
  // "for a" without a list walks the script's arguments, one line each. The redirection creates
  // lp.args even when there are none, so a missing file means that lp was not started.
  std::string keeps_all() const {
    return "for a; do echo \"$a\"; done > '" + path("lp.args") + "'\ncat > '" + path("lp.stdin") + "'";
  }
};

TEST_F(SpoolTest, HandsThePdfToLp) {
  write("job.prn", "SOLAIO\x0c" "B");
  struct Case {
    std::vector<std::string> args;
    std::string lp_args;
  };
  const std::vector<Case> cases = {
      {{"--lp", path("job.prn")}, ""},
      {{"--lp", path("job.prn"), "office"}, "-d\noffice\n"},
  };
  install_lp(keeps_all());
  for (const Case& c : cases) {
    // Otherwise the arguments of the case before could pass for those of this one.
    fs::remove(path("lp.args"));
    ASSERT_EQ(run(c.args), 0) << err_.str();
    EXPECT_EQ(read_bytes(path("lp.args")), c.lp_args);
    EXPECT_EQ(pages_of_pdf(path("lp.stdin")), "2\n");
    // Finding the word shows that the PDF holds real text and not just dots; -l 1 stops after the
    // first page.
    EXPECT_EQ(command_output("pdftotext -l 1 '" + path("lp.stdin") + "' -"), "SOLAIO\n\n\f");
  }
}

TEST_F(SpoolTest, AnLpThatFailsIsAnError) {
  // More than a pipe holds, so that an lp that reads nothing is found out.
  std::string hard_copies;
  for (int copy = 0; copy < 4; ++copy) hard_copies += read_bytes(fixture("mirdasco", "two_spans_moment.prn")) + "\x0c";
  write("job.prn", hard_copies);
  struct Case {
    std::string lp, message;
  };
  // The first lp reads nothing, yet its exit status is what must be reported. The second drains
  // its input, so only the signal is left to tell. The third closes its input and ends with 0, so
  // only the failed write gives it away.
  const std::vector<Case> cases = {
      {"exit 3", "lp failed (exit status 3)"},
      {"cat > /dev/null; kill -TERM $$", "lp ended by signal 15"},
      {"exec <&-", "lp did not take the whole document (Broken pipe)"},
  };
  for (const Case& c : cases) {
    install_lp(c.lp);
    EXPECT_EQ(run({"--lp", path("job.prn")}), 1) << c.lp;
    EXPECT_EQ(err_.str(), "escp_render: " + c.message + "\n") << c.lp;
  }
  ASSERT_EQ(run({"--pdf", path("job.prn"), path("job.pdf")}), 0);
  // Guards the premise of the third case: 65536 bytes is the usual capacity of a Linux pipe, and a
  // document that fits could be written in full before lp closes its end.
  ASSERT_GT(fs::file_size(path("job.pdf")), 65536u);
  spooler_ = path("nowhere/lp");
  EXPECT_EQ(run({"--lp", path("job.prn")}), 1);
  // The message says lp, not the path that was tried.
  EXPECT_EQ(err_.str(), "escp_render: cannot start lp (No such file or directory)\n");
}

// Nothing printed, no paper used: the printer channel opened and closed
// with no more than blanks and line ends.
TEST_F(SpoolTest, ABlankStreamPrintsNoPage) {
  install_lp(keeps_all());
  // The second stream moves onto another page, but a blank fires no pin, so the job still counts
  // as blank. The status is 0: an empty job is not an error.
  for (const std::string& bytes : {std::string(), std::string("   \r\n\x0c\r\n")}) {
    write("blank.prn", bytes);
    EXPECT_EQ(run({"--lp", path("blank.prn")}), 0) << err_.str();
    EXPECT_FALSE(fs::exists(path("lp.args")));
  }
}

// A runaway job is not put on paper at all.
TEST_F(SpoolTest, PrintsNothingPastTheMaximumOfPages) {
  write("three.prn", "A\x0c" "B\x0c" "C");
  install_lp(keeps_all());
  EXPECT_EQ(run({"--lp", path("three.prn"), "--max-pages", "2"}), 1);
  EXPECT_EQ(err_.str(), "escp_render: " + path("three.prn") + ": more than 2 pages; nothing was printed (--max-pages)\n");
  EXPECT_FALSE(fs::exists(path("lp.stdin")));
}

// The recipe of the manual: the programs' printer is escp_render feeding lp.
TEST_F(SpoolTest, PrnOfTheProgramsPrintsThroughLp) {
  install_lp(keeps_all());
  // The programs' printer command finds lp on the PATH they were given.
  const std::string command = "PATH='" + path("bin") + "':\"$PATH\" TRAVI_PRINTER='|" TRAVI_BINARY_DIR
                              "/bin/escp_render --lp - ' " TRAVI_BINARY_DIR "/bin/mirdasco_solve -o PRN " TRAVI_SOURCE_DIR
                              "/examples/solaio.dat";
  // Here escp_render runs as its own process with the default spooler, so the script is found
  // through PATH and not through spooler_.
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(read_bytes(path("lp.args")), "");
  const std::string text = command_output("pdftotext -layout '" + path("lp.stdin") + "' -");
  EXPECT_NE(text.find("RISOLUZIONE DI UNO SCHEMA DI TRAVE CONTINUA"), std::string::npos) << text;
}

}  // namespace
}  // namespace travi::escp
