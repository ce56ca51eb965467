/*
 * Feeds terminal bytes to a KeyDecoder and compares the key codes and replies that come out. For
 * the table of sequences, decode runs a case's bytes through a fresh decoder and sorts the events
 * into keys and replies, and KeySequences compares the keys. Other tests drive a decoder directly
 * where the time of a byte or an input mode matters. No clock is read: a pending Esc is settled
 * only by a later expire or feed.
 */
#include "console/platform/key_decoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>

#include "console/keyboard.h"

namespace travi {
namespace {

// Feeds all bytes at time 0, lets the Esc timeout pass, and returns the
// keys; replies are collected apart.
struct Decoded {
  std::vector<int> keys;
  std::vector<TerminalReply> replies;
};

// The bytes share one time, so no timeout can fall between them. With let_timeout_pass false,
// whatever is still pending after the last byte yields no key.
Decoded decode(const std::string& bytes, bool let_timeout_pass = true) {
  KeyDecoder decoder(0.1);
  for (unsigned char b : bytes) decoder.feed(b, 0.0);
  if (let_timeout_pass) decoder.expire(1.0);
  Decoded out;
  while (auto event = decoder.next()) {
    if (auto* key = std::get_if<int>(&*event)) out.keys.push_back(*key);
    else out.replies.push_back(std::get<TerminalReply>(*event));
  }
  return out;
}

struct KeyCase {
  const char* name;
  std::string bytes;
  std::vector<int> keys;
  // Test listings show the case by its name, not its bytes.
  friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

// A case's words as a test name: "Esc then a letter" is EscThenALetter.
std::string test_name(const std::string& words) {
  // Other characters are dropped and make the next letter a capital: "F1-F4 as SS3 and CSI" gives
  // F1F4AsSS3AndCSI. GoogleTest wants these names unique, so two cases must differ by more than
  // punctuation.
  std::string name;
  bool word_start = true;
  for (char c : words) {
    const bool letter_or_digit = std::isalnum(static_cast<unsigned char>(c)) != 0;
    if (letter_or_digit) name += word_start ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
    word_start = !letter_or_digit;
  }
  return name;
}

class KeySequences : public testing::TestWithParam<KeyCase> {};

TEST_P(KeySequences, DecodeToKeyCodes) {
  EXPECT_EQ(decode(GetParam().bytes).keys, GetParam().keys) << GetParam().name;
}

// The table counts function keys downward from these: F1 - 3 is F4 and F5 - 4 is F9.
const int F1 = function_key_code(1), F5 = function_key_code(5), F10 = function_key_code(10);

// A hex escape takes in every hex digit after it, so "\x1b" "1" is split to keep the 1 a byte of
// its own. An Alt code is minus the sum of the row's first scan code and the key's position: =
// gives -(120 + 11) = -131. At the timeout "\x1b[" has one byte pending after the Esc and becomes
// Alt+[, while "\x1b[1;5" has four and is dropped.
INSTANTIATE_TEST_SUITE_P(
    Table, KeySequences,
    testing::Values(
        KeyCase{"letters and digits", "aH1", {'a', 'H', '1'}},
        KeyCase{"Enter is CR, Ctrl+J is Ctrl+Enter", "\r\n", {KEY_ENTER, KEY_CTRL_ENTER}},
        KeyCase{"both Backspace bytes", std::string("\x7f\x08", 2), {KEY_BACKSPACE, KEY_BACKSPACE}},
        KeyCase{"Tab and double quote", "\t\"", {KEY_TAB, KEY_DITTO}},
        KeyCase{"xterm arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {KEY_UP, KEY_DOWN, KEY_RIGHT, KEY_LEFT}},
        KeyCase{"application-mode arrows", "\x1bOA\x1bOD", {KEY_UP, KEY_LEFT}},
        KeyCase{"Ctrl+Up is Up", "\x1b[1;5A", {KEY_UP}},
        KeyCase{"Home and End, three forms", "\x1b[H\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
                {KEY_HOME, KEY_END, KEY_HOME, KEY_END, KEY_HOME, KEY_END}},
        KeyCase{"editing keys", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {KEY_INS, KEY_DEL, KEY_PGUP, KEY_PGDN}},
        KeyCase{"Shift+Tab", "\x1b[Z", {KEY_SHIFT_TAB}},
        KeyCase{"F1-F4 as SS3 and CSI", "\x1bOP\x1bOS\x1b[P\x1b[1;2Q", {F1, F1 - 3, F1, F1 - 1}},
        KeyCase{"VT220 F1-F10", "\x1b[11~\x1b[15~\x1b[17~\x1b[20~\x1b[21~", {F1, F5, F5 - 1, F5 - 4, F10}},
        KeyCase{"Linux console F1 and F5", "\x1b[[A\x1b[[E", {F1, F5}},
        KeyCase{"modifyOtherKeys Ctrl+Enter", "\x1b[27;5;13~", {KEY_CTRL_ENTER}},
        KeyCase{"modifyOtherKeys Ctrl+Backspace, 127 and 8",
                "\x1b[27;5;127~\x1b[27;5;8~", {KEY_CTRL_BACKSPACE, KEY_CTRL_BACKSPACE}},
        KeyCase{"modifyOtherKeys plain and shifted", "\x1b[27;1;13~\x1b[27;2;9~", {KEY_ENTER, KEY_SHIFT_TAB}},
        KeyCase{"CSI u Ctrl+Enter and Ctrl+Backspace", "\x1b[13;5u\x1b[127;5u", {KEY_CTRL_ENTER, KEY_CTRL_BACKSPACE}},
        KeyCase{"CSI u Esc, Enter, Backspace, Shift+Tab", "\x1b[27u\x1b[13u\x1b[127u\x1b[9;2u",
                {KEY_ESC, KEY_ENTER, KEY_BACKSPACE, KEY_SHIFT_TAB}},
        KeyCase{"CSI u Ctrl+letter and shifted letter with alternate key", "\x1b[99;5u\x1b[97:65;2u", {3, 'A'}},
        KeyCase{"lone Esc after the timeout", "\x1b", {KEY_ESC}},
        KeyCase{"Esc twice", "\x1b\x1b", {KEY_ESC, KEY_ESC}},
        KeyCase{"Alt+digits are extended keys 120 on", "\x1b" "1\x1b" "0\x1b=", {-120, -129, -131}},
        KeyCase{"Alt+letters by their keyboard rows, either case", "\x1bq\x1b" "a\x1bZ\x1bm", {-16, -30, -44, -50}},
        KeyCase{"Alt+shifted symbol is its key's", "\x1b!\x1b?", {-120, -53}},
        KeyCase{"Alt+Backspace, Tab and Enter", "\x1b\x7f\x1b\t\x1b\r", {-14, -165, -28}},
        KeyCase{"Alt+[ left alone", "\x1b[", {-26}},
        KeyCase{"Alt+O left alone", "\x1bO", {-24}},
        KeyCase{"Esc then Ctrl+C stays two keys", "\x1b\x03", {KEY_ESC, 3}},
        KeyCase{"CSI u and modifyOtherKeys Alt+1", "\x1b[49;3u\x1b[27;3;49~", {-120, -120}},
        KeyCase{"UTF-8 letters typed become CP437 codes", "\xc3\xa0\xc3\xa8\xc2\xb0", {133, 138, 248}},
        KeyCase{"a character CP437 lacks is dropped", "\xe2\x82\xac" "a", {'a'}},
        KeyCase{"a broken UTF-8 sequence does not eat the next key", "\xc3" "a", {'a'}},
        KeyCase{"unknown sequences are dropped whole", "\x1b[99~\x1b[?1;2$yq", {'q'}},
        KeyCase{"a sequence cut short is dropped", "\x1b[1;5", {}},
        KeyCase{"strings other than replies are dropped", "\x1b]11;rgb:0/0/0\x07z", {'z'}}),
    [](const testing::TestParamInfo<KeyCase>& info) { return test_name(info.param.name); });

TEST(KeyDecoder, LoneEscWaitsForItsTimeout) {
  KeyDecoder decoder(0.1);
  decoder.feed(0x1B, 5.0);
  ASSERT_EQ(decoder.deadline(), 5.1);
  decoder.expire(5.05);
  EXPECT_FALSE(decoder.next());  // could still be the start of a sequence
  // The deadline itself counts as passed: expire holds back only while now is below it.
  decoder.expire(5.1);
  EXPECT_EQ(decoder.next(), InputEvent(KEY_ESC));
  EXPECT_FALSE(decoder.deadline());
}

TEST(KeyDecoder, Latin1LettersAreOneByteEach) {
  KeyDecoder decoder(0.1);
  decoder.set_latin1_input(true);
  // Bytes from 0xA0 up are looked up at once in this mode. Without it 0xE0 would begin a
  // three-byte UTF-8 sequence, and neither accented letter would give a key.
  for (unsigned char b : std::string("\xE0\xE8" "a")) decoder.feed(b, 0.0);
  EXPECT_EQ(decoder.next(), InputEvent(133));  // a-grave
  EXPECT_EQ(decoder.next(), InputEvent(138));  // e-grave
  EXPECT_EQ(decoder.next(), InputEvent('a'));
  EXPECT_FALSE(decoder.next());
}

// Keys from a file or a pipe: each line end, LF or CR LF, is one Enter;
// from a keyboard a line feed stays Ctrl+Enter.
TEST(KeyDecoder, LineEndsOfKeysReadFromAFileAreEnter) {
  struct LineCase {
    std::string bytes;
    bool line_input;
    std::vector<int> keys;
  };
  // With line input a line feed is swallowed only straight after a carriage return byte, so "\r\n"
  // is one Enter but "\n\n\r\r" is four. Without it CR LF stays two keys, Enter and Ctrl+Enter.
  const LineCase cases[] = {
      {"1\nCON\n", true, {'1', KEY_ENTER, 'C', 'O', 'N', KEY_ENTER}},
      {"1\r\nNO\r\n", true, {'1', KEY_ENTER, 'N', 'O', KEY_ENTER}},
      {"\n\n\r\r", true, {KEY_ENTER, KEY_ENTER, KEY_ENTER, KEY_ENTER}},
      {"\x1b[6~\n", true, {KEY_PGDN, KEY_ENTER}},
      {"1\n\r\n", false, {'1', KEY_CTRL_ENTER, KEY_ENTER, KEY_CTRL_ENTER}},
  };
  for (const LineCase& c : cases) {
    KeyDecoder decoder(0.1);
    decoder.set_line_input(c.line_input);
    for (unsigned char b : c.bytes) decoder.feed(b, 0.0);
    decoder.expire(1.0);
    std::vector<int> keys;
    while (auto event = decoder.next()) keys.push_back(std::get<int>(*event));
    EXPECT_EQ(keys, c.keys) << testing::PrintToString(c.bytes) << (c.line_input ? " from a file" : " typed");
  }
}

TEST(KeyDecoder, AKeyAfterTheEscTimeoutIsNoAltKey) {
  KeyDecoder decoder(0.1);
  decoder.feed(0x1B, 1.0);
  // feed settles the pending Esc before it takes the new byte, as 1.2 is past 1.0 + 0.1. At 1.05
  // the same byte would give Alt+1, -120.
  decoder.feed('1', 1.2);  // read late: the Esc timeout had passed
  EXPECT_EQ(decoder.next(), InputEvent(KEY_ESC));
  EXPECT_EQ(decoder.next(), InputEvent('1'));
  EXPECT_FALSE(decoder.next());
}

TEST(KeyDecoder, SequenceArrivingInPiecesWithinTheTimeoutIsOneKey) {
  KeyDecoder decoder(0.1);
  decoder.feed(0x1B, 1.00);
  // Each byte moves the deadline, here to 1.18, so the expire at 1.12 changes nothing although the
  // Esc is 0.12 s old.
  decoder.feed('[', 1.08);
  decoder.expire(1.12);  // 0.04 s after the last byte
  decoder.feed('B', 1.15);
  EXPECT_EQ(decoder.next(), InputEvent(KEY_DOWN));
  EXPECT_FALSE(decoder.next());
}

TEST(KeyDecoder, RepliesAreNotKeys) {
  const Decoded d = decode(
      "1\x1b[?2;0;1000;750S\x1b[4;500;800t\x1b[6;20;10t\x1b_Gi=31;OK\x1b\\\x1b[?1u\x1b[?62;4;22c2");
  EXPECT_EQ(d.keys, (std::vector<int>{'1', '2'}));
  using K = TerminalReply::Kind;
  // The params keep the number that selects the kind, such as the 4 in {4, 500, 800}. The kitty
  // text leaves out the G and the terminator.
  EXPECT_EQ(d.replies, (std::vector<TerminalReply>{
                           {K::graphics_attributes, {2, 0, 1000, 750}, ""},
                           {K::text_area_pixels, {4, 500, 800}, ""},
                           {K::cell_pixels, {6, 20, 10}, ""},
                           {K::kitty_graphics, {}, "i=31;OK"},
                           {K::keyboard_flags, {1}, ""},
                           {K::device_attributes, {62, 4, 22}, ""},
                       }));
}

TEST(KeyDecoder, KeysTypedAmongRepliesKeepTheirOrder) {
  // The second of the two Esc bytes settles the first as the Esc key and itself begins the
  // sequence for Down. Nothing is left pending, so the keys come out without a timeout.
  const Decoded d = decode("\x1b[A\x1b[?1;2c\x1b" "\x1b[B", false);
  EXPECT_EQ(d.keys, (std::vector<int>{KEY_UP, KEY_ESC, KEY_DOWN}));
  ASSERT_EQ(d.replies.size(), 1u);
}

}  // namespace
}  // namespace travi
