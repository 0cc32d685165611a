/*
 * Checks Sha256Blocks, which hashes ready-made 64-byte blocks and leaves padding to its caller.
 * PadIntoBlocks therefore prepares a message, ResultBytes passes the blocks as a null-terminated
 * pointer list and copies the eight result words out as they lie in memory. Those bytes differ in
 * order from a standard digest, so WordsReversed turns the reference digest round before the two
 * are compared.
 */
#include "Sha256.h"

#include <gtest/gtest.h>

#include <openssl/sha.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// The message padded as SHA-256 prescribes, cut into 64-byte blocks.
std::vector<std::vector<std::uint8_t>> PadIntoBlocks(const std::string& message)
{
    std::vector<std::uint8_t> bytes(message.begin(), message.end());
    const std::uint64_t bits = static_cast<std::uint64_t>(message.size()) * 8;
    // The marker byte comes before the zeros, and the length was taken before it, so neither
    // counts as message.
    bytes.push_back(0x80);
    // Stops 8 bytes short of a block's end to leave room for the length. "abc" grows to 4, then 56
    // bytes; a 56-byte message is already 57 with its marker and runs on to 120, which makes a
    // second block.
    while (bytes.size() % 64 != 56)
        bytes.push_back(0);
    // The bit count goes in high byte first: for "abc" it is 24, so seven zero bytes and then
    // 0x18.
    for (int shift = 56; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
    std::vector<std::vector<std::uint8_t>> blocks;
    for (std::size_t i = 0; i < bytes.size(); i += 64)
        blocks.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(i),
                            bytes.begin() + static_cast<std::ptrdiff_t>(i + 64));
    return blocks;
}

std::vector<std::uint8_t> ResultBytes(const std::string& message)
{
    const auto blocks = PadIntoBlocks(message);
    // These point into the vectors held by blocks, which must stay alive and unchanged until the
    // hash call returns.
    std::vector<const std::uint8_t*> pointers;
    for (const auto& block : blocks)
        pointers.push_back(block.data());
    pointers.push_back(nullptr);
    std::uint32_t words[8];
    Sha256Blocks(pointers.data(), words);
    std::vector<std::uint8_t> bytes(32);
    std::memcpy(bytes.data(), words, 32);
    return bytes;
}

// The standard digest with the four bytes of every word reversed.
std::vector<std::uint8_t> WordsReversed(const std::uint8_t* digest)
{
    std::vector<std::uint8_t> bytes(32);
    // Index 0 takes digest byte 3, and index 5 takes byte 4 + (3 - 1) = 6.
    for (int i = 0; i < 32; ++i)
        bytes[i] = digest[(i / 4) * 4 + (3 - i % 4)];
    return bytes;
}

TEST(Sha256Test, KnownDigestsInStoredByteOrder)
{
    // FIPS 180-4 examples "abc" (one block) and the 56-byte message (two blocks).
    const std::uint8_t abc[32] = {0xba, 0x78, 0x16, 0xbf, 0x8f, 0x01, 0xcf, 0xea, 0x41, 0x41, 0x40,
                                  0xde, 0x5d, 0xae, 0x22, 0x23, 0xb0, 0x03, 0x61, 0xa3, 0x96, 0x17,
                                  0x7a, 0x9c, 0xb4, 0x10, 0xff, 0x61, 0xf2, 0x00, 0x15, 0xad};
    const std::uint8_t twoBlocks[32] = {0x24, 0x8d, 0x6a, 0x61, 0xd2, 0x06, 0x38, 0xb8, 0xe5, 0xc0, 0x26,
                                        0x93, 0x0c, 0x3e, 0x60, 0x39, 0xa3, 0x3c, 0xe4, 0x59, 0x64, 0xff,
                                        0x21, 0x67, 0xf6, 0xec, 0xed, 0xd4, 0x19, 0xdb, 0x06, 0xc1};
    EXPECT_EQ(ResultBytes("abc"), WordsReversed(abc));
    EXPECT_EQ(ResultBytes("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"), WordsReversed(twoBlocks));
    EXPECT_EQ(ResultBytes("abc")[0], 0xbf);
}

TEST(Sha256Test, NoBlocksGivesTheInitialHash)
{
    std::uint32_t words[8];
    // A list holding just its terminator and a null list must both leave the starting state.
    const std::uint8_t* none[] = {nullptr};
    Sha256Blocks(none, words);
    const std::uint8_t expected[4] = {0x67, 0xe6, 0x09, 0x6a}; // H0 = 0x6a09e667, low byte first
    EXPECT_EQ(std::memcmp(words, expected, 4), 0);
    std::uint32_t again[8];
    Sha256Blocks(nullptr, again);
    EXPECT_EQ(std::memcmp(words, again, sizeof words), 0);
}

TEST(Sha256Test, AgreesWithAReferenceOnManyLengths)
{
    std::mt19937 random(7);
    // The lengths sit around the padding limits: 55 still fits one block and 56 needs two, 119
    // fits two and 120 needs three. The fixed seed makes a failure repeatable.
    for (std::size_t length : {0u, 1u, 55u, 56u, 63u, 64u, 65u, 119u, 120u, 1000u}) {
        std::string message(length, '\0');
        for (char& c : message)
            c = static_cast<char>(random());
        std::uint8_t reference[32];
        SHA256(reinterpret_cast<const unsigned char*>(message.data()), message.size(), reference);
        EXPECT_EQ(ResultBytes(message), WordsReversed(reference)) << length;
    }
}

} // namespace
