#include "platform/byte_io.h"

#include <algorithm>
#include <cstring>

namespace dumol {

Status MemorySource::read(char* buffer, std::size_t capacity, std::size_t* got) {
  *got = std::min(capacity, bytes_.size() - position_);
  std::memcpy(buffer, bytes_.data() + position_, *got);
  position_ += *got;
  return Status();
}

}  // namespace dumol
