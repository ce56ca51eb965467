#include "console/platform/key_decoder.h"

#include <span>

#include "console/model/key_codes.h"
#include "console/model/cp437.h"

namespace travi {
namespace {

// A legacy key sequence: CSI or SS3, an optional first number, a final
// byte. Modifier parameters after the number are ignored: the programs do
// not tell Ctrl+Up from Up.
struct SequenceKey {
  char final;
  int number;  // first parameter; 1 when the sequence has none
  int key_code;
};

// xterm, VT220, rxvt and the Linux console, and kitty's CSI forms of F1-F4.
constexpr SequenceKey csi_keys[] = {
    {'A', 1, KEY_UP},    {'B', 1, KEY_DOWN},  {'C', 1, KEY_RIGHT},  {'D', 1, KEY_LEFT},
    {'H', 1, KEY_HOME},  {'F', 1, KEY_END},   {'Z', 1, KEY_SHIFT_TAB},
    {'P', 1, function_key_code(1)},  {'Q', 1, function_key_code(2)},
    {'R', 1, function_key_code(3)},  {'S', 1, function_key_code(4)},
    {'~', 1, KEY_HOME},  {'~', 2, KEY_INS},   {'~', 3, KEY_DEL},    {'~', 4, KEY_END},
    {'~', 5, KEY_PGUP},  {'~', 6, KEY_PGDN},  {'~', 7, KEY_HOME},   {'~', 8, KEY_END},
    {'~', 11, function_key_code(1)}, {'~', 12, function_key_code(2)},
    {'~', 13, function_key_code(3)}, {'~', 14, function_key_code(4)},
    {'~', 15, function_key_code(5)}, {'~', 17, function_key_code(6)},
    {'~', 18, function_key_code(7)}, {'~', 19, function_key_code(8)},
    {'~', 20, function_key_code(9)}, {'~', 21, function_key_code(10)},
};

constexpr SequenceKey ss3_keys[] = {
    {'A', 1, KEY_UP},   {'B', 1, KEY_DOWN}, {'C', 1, KEY_RIGHT}, {'D', 1, KEY_LEFT},
    {'H', 1, KEY_HOME}, {'F', 1, KEY_END},
    {'P', 1, function_key_code(1)}, {'Q', 1, function_key_code(2)},
    {'R', 1, function_key_code(3)}, {'S', 1, function_key_code(4)},
};

// The Linux console's F1-F5: ESC [ [ A to ESC [ [ E.
constexpr SequenceKey linux_function_keys[] = {
    {'A', 1, function_key_code(1)}, {'B', 1, function_key_code(2)},
    {'C', 1, function_key_code(3)}, {'D', 1, function_key_code(4)},
    {'E', 1, function_key_code(5)},
};

std::optional<int> look_up(std::span<const SequenceKey> table, char final, int number) {
  for (const SequenceKey& entry : table) {
    if (entry.final == final && entry.number == number) return entry.key_code;
  }
  return std::nullopt;
}

// Alt with a key: the PC keyboard's extended keys, by the unshifted key
// (a shifted symbol is its key's: Alt+! is Alt+1, as the PC reports it).
// Scan codes: Alt+1..0 are 120..129, the letters 16..50 by their rows.
struct AltKey {
  const char* keys;
  int first_scan_code;
};
constexpr AltKey alt_rows[] = {
    {"1234567890-=", 120}, {"!@#$%^&*()_+", 120}, {"qwertyuiop[]", 16}, {"QWERTYUIOP{}", 16},
    {"asdfghjkl;'`", 30},  {"ASDFGHJKL:\"~", 30}, {"\\zxcvbnm,./", 43},  {"|ZXCVBNM<>?", 43},
};

std::optional<int> alt_key(unsigned char byte) {
  switch (byte) {
    case 8:
    case 127: return -14;  // Alt+Backspace
    case 9: return -165;   // Alt+Tab
    case 13: return -28;   // Alt+Enter
    default: break;
  }
  for (const AltKey& row : alt_rows) {
    for (int i = 0; row.keys[i] != '\0'; ++i)
      if (static_cast<unsigned char>(row.keys[i]) == byte) return -(row.first_scan_code + i);
  }
  return std::nullopt;
}

constexpr std::size_t max_sequence = 4096;
constexpr int missing = -1;

struct Csi {
  char leader = 0;  // one of < = > ?
  bool intermediates = false;
  std::vector<int> params;
  int param(std::size_t i, int fallback) const {
    return i < params.size() && params[i] != missing ? params[i] : fallback;
  }
};

// `body` is what lies between "[" and the final byte. Sub-parameters
// (kitty's "97:65") keep only their first number.
Csi parse_csi(const std::string& body) {
  Csi csi;
  std::size_t i = 0;
  if (!body.empty() && body[0] >= '<' && body[0] <= '?') csi.leader = body[i++];
  int value = missing;
  bool in_sub = false;
  for (; i < body.size(); ++i) {
    const char c = body[i];
    if (c >= '0' && c <= '9') {
      if (!in_sub) value = (value == missing ? 0 : value) * 10 + (c - '0');
      if (value > 1000000) value = 1000000;
    } else if (c == ':') {
      in_sub = true;
    } else if (c == ';') {
      csi.params.push_back(value);
      value = missing;
      in_sub = false;
    } else if (c >= 0x20 && c <= 0x2F) {
      csi.intermediates = true;
    }
  }
  csi.params.push_back(value);
  return csi;
}

// A key reported as a code point and a modifier mask, as the CSI u and the
// CSI 27 ; m ; c ~ (modifyOtherKeys) forms do. These forms are what tell
// Ctrl+Enter and Ctrl+Backspace from Enter and Backspace.
std::optional<int> extended_key(int code_point, int modifiers) {
  const int mask = modifiers > 0 ? modifiers - 1 : 0;
  const bool shift = mask & 1;
  const bool alt = mask & 2;
  const bool ctrl = mask & 4;
  if (alt && !ctrl && code_point > 0 && code_point < 128) {
    if (auto code = alt_key(static_cast<unsigned char>(code_point))) return code;
  }
  switch (code_point) {
    case 13: return ctrl ? KEY_CTRL_ENTER : KEY_ENTER;
    case 8:
    case 127: return ctrl ? KEY_CTRL_BACKSPACE : KEY_BACKSPACE;
    case 9: return shift ? KEY_SHIFT_TAB : KEY_TAB;
    case 27: return KEY_ESC;
    default: break;
  }
  if (code_point <= 0) return std::nullopt;
  if (ctrl && ((code_point >= '@' && code_point <= '_') || (code_point >= 'a' && code_point <= 'z'))) {
    const int control = code_point & 0x1F;
    if (control == 0) return std::nullopt;
    return control;
  }
  if (code_point < 32) return code_point;
  if (shift && code_point >= 'a' && code_point <= 'z') return code_point - 'a' + 'A';
  if (auto code = cp437_code_of(static_cast<char32_t>(code_point))) return *code;
  return std::nullopt;
}

}  // namespace

void KeyDecoder::feed(unsigned char byte, double now) {
  if (line_input_) {
    const bool ends_cr_lf = byte == '\n' && after_carriage_return_;
    after_carriage_return_ = byte == '\r';
    if (ends_cr_lf) return;
    if (byte == '\n') byte = '\r';
  }
  expire(now);  // an Esc that waited past its timeout is the Esc key
  switch (state_) {
    case State::ground: ground(byte); break;
    case State::escape: escape(byte); break;
    default: sequence_byte(byte); break;
  }
  last_byte_ = now;
}

void KeyDecoder::expire(double now) {
  if (state_ == State::ground || now < last_byte_ + escape_timeout_) return;
  const State state = state_;
  const std::string pending = sequence_;
  reset();
  if (state == State::escape) {
    key(KEY_ESC);
  } else if (state != State::string_escape && pending.size() == 1) {
    // Esc and then a key that can begin a sequence ("[", "O", "]" ...) and
    // nothing more: Alt with that key.
    if (auto code = alt_key(static_cast<unsigned char>(pending[0]))) key(*code);
  }
  // A longer sequence cut short is dropped: its tail is no typed text.
}

std::optional<double> KeyDecoder::deadline() const {
  if (state_ == State::ground) return std::nullopt;
  return last_byte_ + escape_timeout_;
}

std::optional<InputEvent> KeyDecoder::next() {
  if (events_.empty()) return std::nullopt;
  InputEvent event = std::move(events_.front());
  events_.pop_front();
  return event;
}

void KeyDecoder::ground(unsigned char byte) {
  if (latin1_ && byte >= 0xA0) {
    if (auto code = cp437_code_of(byte)) key(*code);
    return;
  }
  if (byte >= 0x80 || utf8_left_ > 0) {
    utf8(byte);
    return;
  }
  if (byte == 0x1B) {
    state_ = State::escape;
    sequence_.clear();
  } else if (byte == 127 || byte == 8) {
    key(KEY_BACKSPACE);  // terminals send either for the Backspace key
  } else if (byte != 0) {
    key(byte);
  }
}

void KeyDecoder::utf8(unsigned char byte) {
  if (utf8_left_ > 0 && (byte & 0xC0) == 0x80) {
    utf8_value_ = (utf8_value_ << 6) | (byte & 0x3F);
    if (--utf8_left_ == 0) {
      if (auto code = cp437_code_of(utf8_value_)) key(*code);
    }
    return;
  }
  if (utf8_left_ > 0) {
    // A broken sequence: forget it and read this byte afresh.
    utf8_left_ = 0;
    ground(byte);
    return;
  }
  if (byte >= 0xC2 && byte <= 0xDF) {
    utf8_value_ = byte & 0x1F;
    utf8_left_ = 1;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    utf8_value_ = byte & 0x0F;
    utf8_left_ = 2;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    utf8_value_ = byte & 0x07;
    utf8_left_ = 3;
  }
}

void KeyDecoder::escape(unsigned char byte) {
  switch (byte) {
    case '[': state_ = State::csi; sequence_ = "["; return;
    case 'O': state_ = State::ss3; sequence_ = "O"; return;
    case '_': case 'P': case ']': case 'X': case '^':
      state_ = State::string;
      sequence_ = static_cast<char>(byte);
      return;
    case 0x1B:
      key(KEY_ESC);  // Esc pressed twice
      return;
    default:
      // Esc followed by a key within the timeout: Alt with that key, as
      // one extended key. A control key after Esc (Ctrl+C) stays its own.
      reset();
      if (auto code = alt_key(byte)) {
        key(*code);
      } else {
        key(KEY_ESC);
        ground(byte);
      }
      return;
  }
}

void KeyDecoder::sequence_byte(unsigned char byte) {
  switch (state_) {
    case State::csi:
      if (sequence_ == "[" && byte == '[') {
        state_ = State::linux_function;
      } else if (byte >= 0x40 && byte <= 0x7E) {
        finish_csi(static_cast<char>(byte));
      } else if (byte >= 0x20 && byte <= 0x3F && sequence_.size() < 64) {
        sequence_ += static_cast<char>(byte);
      } else {
        reset();
        ground(byte);
      }
      return;
    case State::ss3:
      if (byte >= 0x40 && byte <= 0x7E) {
        finish_ss3(static_cast<char>(byte));
      } else if (((byte >= '0' && byte <= '9') || byte == ';') && sequence_.size() < 8) {
        sequence_ += static_cast<char>(byte);
      } else {
        reset();
        ground(byte);
      }
      return;
    case State::linux_function:
      if (auto code = look_up(linux_function_keys, static_cast<char>(byte), 1)) key(*code);
      reset();
      return;
    case State::string:
      if (byte == 0x07) {
        finish_string();
      } else if (byte == 0x1B) {
        state_ = State::string_escape;
      } else if (sequence_.size() < max_sequence) {
        sequence_ += static_cast<char>(byte);
      }
      return;
    case State::string_escape:
      if (byte == '\\') {
        finish_string();
      } else {
        // An Esc that is no string terminator begins something new.
        reset();
        state_ = State::escape;
        escape(byte);
      }
      return;
    default:
      return;
  }
}

void KeyDecoder::finish_csi(char final) {
  const Csi csi = parse_csi(sequence_.substr(1));
  reset();
  if (csi.intermediates) return;
  if (csi.leader == '?') {
    switch (final) {
      case 'c': events_.push_back(TerminalReply{TerminalReply::Kind::device_attributes, csi.params, {}}); return;
      case 'S': events_.push_back(TerminalReply{TerminalReply::Kind::graphics_attributes, csi.params, {}}); return;
      case 'u': events_.push_back(TerminalReply{TerminalReply::Kind::keyboard_flags, csi.params, {}}); return;
      default: return;
    }
  }
  if (csi.leader != 0) return;
  if (final == 't') {
    const int what = csi.param(0, 0);
    if (what == 4) events_.push_back(TerminalReply{TerminalReply::Kind::text_area_pixels, csi.params, {}});
    if (what == 6) events_.push_back(TerminalReply{TerminalReply::Kind::cell_pixels, csi.params, {}});
    return;
  }
  std::optional<int> code;
  if (final == 'u') {
    code = extended_key(csi.param(0, 0), csi.param(1, 1));
  } else if (final == '~' && csi.param(0, 1) == 27) {
    code = extended_key(csi.param(2, 0), csi.param(1, 1));
  } else {
    code = look_up(csi_keys, final, csi.param(0, 1));
  }
  if (code) key(*code);
}

void KeyDecoder::finish_ss3(char final) {
  reset();
  if (auto code = look_up(ss3_keys, final, 1)) key(*code);
}

void KeyDecoder::finish_string() {
  if (sequence_.size() >= 2 && sequence_[0] == '_' && sequence_[1] == 'G') {
    events_.push_back(TerminalReply{TerminalReply::Kind::kitty_graphics, {}, sequence_.substr(2)});
  }
  reset();
}

void KeyDecoder::key(int key_code) { events_.push_back(key_code); }

void KeyDecoder::reset() {
  state_ = State::ground;
  sequence_.clear();
}

}  // namespace travi
