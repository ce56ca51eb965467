// An input channel over bytes held in memory, for harnesses of the readers
// that take an open channel: the same state open_channel leaves for a disk
// file it has read whole, without a file per input.
#pragma once

#include <cstdint>
#include <string>

#include "console/console.h"

inline void open_memory_channel(travi::Console& con, int number, const std::string& name,
                                const std::uint8_t* data, std::size_t size) {
  travi::Channel channel;
  channel.kind = travi::Channel::Kind::file_in;
  channel.name = name;
  channel.input.assign(reinterpret_cast<const char*>(data), size);
  con.channels.open.emplace(number, std::move(channel));
}
