#pragma once

#include <cstdint>

// SHA-256 over blocks the caller has already padded: 64-byte blocks ended by a null pointer
// (a null first pointer means none). The eight result words H0..H7 are written with their
// bytes least significant first whatever the host, which is the byte order the stored
// password digests use.
void Sha256Blocks(const std::uint8_t* const* blocks, std::uint32_t result[8]);
