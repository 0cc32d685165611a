#pragma once

// The read order of one document load, packed for bench_docfile's lean floor and handed over in a file
// by bench_docfile_order, the one program whose archive reads go through the recorder: the timed loads
// then run the archive's own members, as the program users run does.

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// One code byte per read, the sizes of the odd-sized reads and byte blocks aside, so that walking the
// order costs next to nothing beside the decoding; end is where the load stopped reading.
struct LeanOrder {
    enum Code : std::uint8_t { Read1, Read2, Read4, Read8, ReadOther, Text, Count, Block };
    std::vector<std::uint8_t> codes;
    std::vector<std::uint64_t> sizes;
    std::uint64_t end = 0;
};

namespace lean_order_detail {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;
constexpr char kMagic[8] = {'l', 'e', 'a', 'n', 'o', 'r', 'd', '1'};

} // namespace lean_order_detail

inline bool WriteLeanOrder(const LeanOrder& order, const std::string& path)
{
    using namespace lean_order_detail;
    File file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file)
        return false;
    const std::uint64_t header[3] = {order.end, order.codes.size(), order.sizes.size()};
    bool ok = std::fwrite(kMagic, sizeof kMagic, 1, file.get()) == 1 &&
              std::fwrite(header, sizeof header, 1, file.get()) == 1 &&
              std::fwrite(order.codes.data(), 1, order.codes.size(), file.get()) == order.codes.size() &&
              std::fwrite(order.sizes.data(), sizeof(std::uint64_t), order.sizes.size(), file.get()) ==
                  order.sizes.size();
    return std::fclose(file.release()) == 0 && ok;
}

inline bool ReadLeanOrder(LeanOrder& order, const std::string& path)
{
    using namespace lean_order_detail;
    File file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return false;
    char magic[sizeof kMagic];
    std::uint64_t header[3];
    if (std::fread(magic, sizeof magic, 1, file.get()) != 1 || std::string(magic, sizeof magic) != std::string(kMagic, sizeof kMagic) ||
        std::fread(header, sizeof header, 1, file.get()) != 1)
        return false;
    order.end = header[0];
    order.codes.resize(header[1]);
    order.sizes.resize(header[2]);
    return std::fread(order.codes.data(), 1, order.codes.size(), file.get()) == order.codes.size() &&
           std::fread(order.sizes.data(), sizeof(std::uint64_t), order.sizes.size(), file.get()) == order.sizes.size() &&
           std::fgetc(file.get()) == EOF;
}
