// A C++ program that does nothing but is linked with libsimdjson as travi
// is, so that it loads what travi loads at start (libsimdjson, libstdc++,
// libm, libgcc_s, libc): the floor of travi's start (envelope_bench's
// BM_StartFloor).
#include <simdjson.h>

int main() { return simdjson::error_message(simdjson::SUCCESS) == nullptr; }
