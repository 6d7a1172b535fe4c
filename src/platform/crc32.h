#pragma once
// CRC-32 as PNG, zlib and our replay files define it (the reflected
// polynomial 0xEDB88320, starting from and ending with all bits inverted).
// Our own, so every build checks the same bytes the same way, with or
// without zlib.
#include <cstddef>
#include <cstdint>

namespace platform {

// Continues a checksum over more bytes: Crc32(Crc32(0, a), b) is the checksum of a then b.
uint32_t Crc32(uint32_t crc, const void* bytes, size_t size);

}  // namespace platform
