/*
 * Holds the beam file to its exact bytes, the reader to exact floats and the two name prompts to
 * what they leave on the screen. The BeamFile fixture opens and closes channel 1 around the
 * functions under test, on files in memory, so a test can write a beam and read the same file
 * back. Prompt serves the name prompts in the same way, with the keys queued before the call
 * because the prompt takes them as it waits.
 */
#include "lorvante/beam_file.h"

#include <gtest/gtest.h>

#include "console/channels.h"
#include "console/console.h"
#include "console/platform/headless.h"
#include "console/run_error.h"
#include "lorvante/beam_test_support.h"
#include "lorvante/winkler_test_beams.h"

namespace lorvante {
namespace {

using testing::fixture_path;
using testing::read_file;

// Every stored field; the derived ones are compared where they matter.
void expect_same_beam(const SoilBeamData& a, const SoilBeamData& b) {
  // Exact equality, with no tolerance: the text in the file must lead back to the same float.
  EXPECT_EQ(a.base_width, b.base_width);
  EXPECT_EQ(a.inertia, b.inertia);
  EXPECT_EQ(a.elastic_modulus, b.elastic_modulus);
  EXPECT_EQ(a.column_count, b.column_count);
  EXPECT_EQ(a.subgrade_constant, b.subgrade_constant);
  EXPECT_EQ(a.uniform_load, b.uniform_load);
  const int n = static_cast<int>(a.column_count);
  // Runs from 0 because n columns have n + 1 segments.
  for (int i = 0; i <= n; ++i) EXPECT_EQ(a.segment_length[i], b.segment_length[i]) << i;
  for (int i = 1; i <= n; ++i) {
    EXPECT_EQ(a.column_number[i], b.column_number[i]) << i;
    EXPECT_EQ(a.column_force[i], b.column_force[i]) << i;
    EXPECT_EQ(a.column_couple[i], b.column_couple[i]) << i;
  }
}

class BeamFile : public ::testing::Test {
 protected:
  std::string write(const SoilBeamData& beam) {
    open_channel(con, 1, "beam.dat", travi::Direction::replace);
    write_beam_data(con, 1, beam);
    close_channel(con, 1);
    return folder.read("beam.dat");
  }
  SoilBeamData read(const std::string& path, int unit_system) {
    open_channel(con, 1, path, travi::Direction::input);
    // When this throws, the channel stays open; the test of the failures closes it.
    SoilBeamData beam = read_beam_data(con, 1, unit_system);
    close_channel(con, 1);
    return beam;
  }

  // Declared first because folder and con are built on it.
  travi::HeadlessPlatform platform;
  testing::ScratchFolder folder{platform};
  travi::Console con{platform};
};

TEST_F(BeamFile, ExampleBeamIsItsNineLines) {
  // Two columns give 3 * 2 + 3 = 9 lines.
  EXPECT_EQ(write(example_beam(1)), read_file(fixture_path("example_beam.dat")));
}

TEST_F(BeamFile, OneColumnIsSixLinesWithoutLeadingZeros) {
  SoilBeamData b;
  b.base_width = 0.75f;
  b.inertia = -0.5f;
  b.elastic_modulus = 21000;
  b.column_count = 1;
  b.column_number[1] = 7;
  // Left and right overhang; one column has no span between.
  b.segment_length = {0.25f, 2};
  b.subgrade_constant = 0.5f;
  b.uniform_load = -0.125f;
  b.column_force[1] = 0.5f;
  b.column_couple[1] = -0.25f;
  EXPECT_EQ(write(b), ".75,-.5,21000,1\r\n7\r\n.25\r\n2\r\n.5,-.125\r\n.5,-.25\r\n");
  // The unit system does not matter here: only the derived values depend on it, and they are not
  // compared.
  expect_same_beam(read("beam.dat", 2), b);
}

TEST_F(BeamFile, FifteenColumnsAreFortyEightLinesAndReadBackUnchanged) {
  SoilBeamData b = example_beam(1);
  b.column_count = MAX_COLUMNS;
  // Values of 7 significant digits or fewer, as the file holds them.
  for (int i = 0; i <= MAX_COLUMNS; ++i) {
    // For i = 15 the four values are 115, 15.23456, -1523.456 and 15.125E-09.
    const std::string digits = std::to_string(i);
    b.column_number[i] = static_cast<float>(i + 100);
    b.segment_length[i] = std::stof(digits + ".23456");
    b.column_force[i] = std::stof("-" + digits + "23.456");
    b.column_couple[i] = std::stof(digits + ".125E-09");
  }
  const std::string text = write(b);
  // 3 * 15 + 3 = 48, and as many carriage returns as line feeds.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 48);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 48);
  expect_same_beam(read("beam.dat", 1), b);
}

TEST_F(BeamFile, ReaderTakesTheUnitsOfTheRun) {
  const SoilBeamData technical = read(folder.fixture("example_beam.dat"), 1);
  expect_same_beam(technical, example_beam(1));
  // 300000 kg/cm2 is 3000000 t/m2, and 300000 N/mm2 is 300000000 kN/m2; the subgrade factor is
  // 1000 in both systems, from 5 to 5000.
  EXPECT_EQ(technical.modulus_internal, 3000000.0f);
  EXPECT_EQ(technical.subgrade_internal, 5000.0f);
  const SoilBeamData international = read(folder.fixture("example_beam.dat"), 2);
  EXPECT_EQ(international.modulus_internal, 300000000.0f);
  EXPECT_EQ(international.subgrade_internal, 5000.0f);
}

TEST_F(BeamFile, ReaderTakesLineFeedsAndBlanksAroundItems) {
  expect_same_beam(read(folder.fixture("example_beam_lf.dat"), 1), example_beam(1));
}

TEST_F(BeamFile, ReaderFailuresEndTheRun) {
  struct Case {
    std::string path;
    // True where check_column_count throws: then the message and the file name are checked as
    // well.
    bool column_count_fault;
  };
  for (const Case& c : {Case{folder.fixture("no_such_file.dat"), false}, Case{"", false},
                        Case{folder.fixture("ends_early.dat"), false}, Case{folder.fixture("non_numeric.dat"), false},
                        Case{folder.fixture("count_16.dat"), true}, Case{folder.fixture("count_0.dat"), true},
                        Case{folder.fixture("count_fraction.dat"), true}}) {
    try {
      read(c.path, 1);
      ADD_FAILURE() << c.path << " was read";
    } catch (const travi::RunError& error) {
      if (c.column_count_fault) {
        EXPECT_NE(error.fault().find("column count"), std::string::npos) << error.what();
        EXPECT_EQ(error.file(), c.path);
      }
    }
    // The throw skipped close_channel in read, and the next case opens channel 1 again.
    travi::close_all_channels(con);
  }
  // Fixtures are stored under their full paths, which listing leaves out, so an empty list means
  // the reader created nothing in the folder.
  EXPECT_EQ(folder.listing(), "");
}

TEST(FitToWidth, CutsOrPads) {
  EXPECT_EQ(fit_to_width("beam.dat", 12), "beam.dat    ");
  EXPECT_EQ(fit_to_width("abcdefghijklmn", 12.7f), "abcdefghijkl");
  EXPECT_EQ(fit_to_width("abc", 3), "abc");
  EXPECT_EQ(fit_to_width("", 2), "  ");
}

struct Prompt {
  std::string text_at(int row, int column, int length) const {
    return testing::cells_text(con.screen, row, column, length);
  }
  testing::PagePlatform platform;
  travi::Console con{platform};
};

TEST(AskFileNames, OffersTheDataFileAndTakesTheDestination) {
  Prompt f;
  std::string data_file_name = "beam.dat";
  f.platform.push_key(travi::KEY_ENTER);  // the name offered is kept
  f.platform.type("prn   \r");
  EXPECT_EQ(ask_file_names(f.con, data_file_name), "prn");
  EXPECT_EQ(data_file_name, "beam.dat");
  // Columns 11 to 61: 39 for the prompt and its gap, then the 12 of the field.
  EXPECT_EQ(f.text_at(10, 11, 51), "Nome del file che contiene i dati      beam.dat    ");
  EXPECT_EQ(f.text_at(13, 11, 51), "Unita` di uscita ?                     prn         ");
  EXPECT_EQ(f.text_at(14, 11, 50), "CON=schermo, PRN=stampante, oppure nome di un file");
  EXPECT_TRUE(testing::coloured(f.con.screen, 10, 50, 12, 7, 0));
  EXPECT_TRUE(testing::coloured(f.con.screen, 13, 50, 12, 7, 0));
}

TEST(AskFileNames, FirstCallOffersBlanksAndDropsTrailingBlanks) {
  Prompt f;
  std::string data_file_name;
  f.platform.type(" x.dat");
  // Moving right over the filling blanks must not make them part of the name; the first Enter ends
  // the data file, the second leaves the destination blank.
  f.platform.push_keys({travi::KEY_RIGHT, travi::KEY_RIGHT, travi::KEY_ENTER, travi::KEY_ENTER});
  EXPECT_EQ(ask_file_names(f.con, data_file_name), "");
  EXPECT_EQ(data_file_name, " x.dat");
}

}  // namespace
}  // namespace lorvante
