// The key_code values of the key events: an ordinary character 1..255, or
// minus the scan code of an extended key.
#pragma once

namespace travi {

// key_code values the programs tell apart.
inline constexpr int KEY_BACKSPACE = 8;
inline constexpr int KEY_TAB = 9;
inline constexpr int KEY_CTRL_ENTER = 10;
inline constexpr int KEY_ENTER = 13;
inline constexpr int KEY_ESC = 27;
inline constexpr int KEY_DITTO = 34;
inline constexpr int KEY_CTRL_BACKSPACE = 127;
inline constexpr int KEY_SHIFT_TAB = -15;
inline constexpr int KEY_F1 = -59;  // F1..F10 are -59..-68
inline constexpr int KEY_HOME = -71;
inline constexpr int KEY_UP = -72;
inline constexpr int KEY_PGUP = -73;
inline constexpr int KEY_LEFT = -75;
inline constexpr int KEY_RIGHT = -77;
inline constexpr int KEY_END = -79;
inline constexpr int KEY_DOWN = -80;
inline constexpr int KEY_PGDN = -81;
inline constexpr int KEY_INS = -82;
inline constexpr int KEY_DEL = -83;

inline constexpr int function_key_code(int k) { return KEY_F1 - (k - 1); }

}  // namespace travi
