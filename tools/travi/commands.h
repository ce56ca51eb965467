// The subcommands of travi: each takes its arguments and the standard
// streams, and returns the exit status.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace travi::cli {

inline constexpr int EXIT_DONE = 0;
inline constexpr int EXIT_BAD_MODEL = 1;
inline constexpr int EXIT_BAD_USAGE = 2;

// `arguments` follow the subcommand's name.
int run_solve(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);
int run_import(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);
int run_influence(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);
int run_report(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);
// The whole command line after "travi".
int run_travi(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);

}  // namespace travi::cli
