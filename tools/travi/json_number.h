// The text of a result number, written straight into a buffer: the
// shortest decimal that reads back as the same double, laid out exactly as
// std::to_chars lays it out, in about half its instructions (a result line
// of the stream holds some 300 numbers, an envelope document some 16,000).
#pragma once

#include <charconv>
#include <cstddef>

namespace travi {

// The room the writers below take at `at`: the longest text is 24 bytes
// ("-2.2250738585072014e-308"), and they may write past the end of a text
// they return, never past this.
constexpr std::size_t NUMBER_ROOM = 32;

// Writes finite `value` at `at` as std::to_chars(at, end, value, format)
// does, for `format` general or scientific, and returns the end of the text.
char* write_shortest(char* at, double value, std::chars_format format);

// Writes `value` at `at` as a result number and returns the end:
// - whole numbers below 1e15 in magnitude as integers ("-0" as 0);
// - from 1e15 on in the exponent form ("2.2e+21"): the shortest form would
//   spell 2.2e21 out as a whole number of 22 digits, which JSON readers
//   (our own among them) cannot take as a number of a double's range;
// - every other number in the general form.
// An infinity or a NaN throws as not_finite_result() does (told apart from
// the other doubles by the test the digit search makes anyway), after
// some bytes at `at` are written over.
char* write_number(char* at, double value);

// Throws std::domain_error: JSON has no text for an infinity or a NaN.
[[noreturn]] void not_finite_result();

// Writes `value` in decimal at `at` and returns the end.
char* write_integer(char* at, long long value) noexcept;

// "00" to "99", two digits at 2 * n, and a byte after them.
extern const char DIGIT_PAIRS[201];

}  // namespace travi
