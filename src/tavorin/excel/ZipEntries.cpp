/*
 * Opens a zip package from a path, lists its entry names and swaps the content of existing entries
 * through libzip. Replace only queues new content in the open archive; Close is what writes it to
 * the disk. An Archive dropped without Close loses its queued changes.
 */
#include "ZipEntries.h"

#include "FileUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace zip_entries {

Archive OpenForReading(const std::string& path)
{
    const int fd = OpenRegularFile(path, O_RDONLY, 0);
    if (fd < 0)
        return Archive();
    int error = 0;
    zip_t* archive = zip_fdopen(fd, 0, &error);
    // The archive owns the descriptor once it is open.
    if (archive == nullptr)
        ::close(fd);
    return Archive(archive);
}

std::optional<std::vector<std::string>> Names(zip_t* archive)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0)
        return std::nullopt;
    std::vector<std::string> names;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        // One name that cannot be had drops the whole list, so the caller never takes a partial
        // list for a full one.
        if (name == nullptr)
            return std::nullopt;
        names.emplace_back(name);
    }
    return names;
}

bool Replace(zip_t* archive, const std::string& name, const std::string& text, Packing packing)
{
    const zip_int64_t index = zip_name_locate(archive, name.c_str(), 0);
    if (index < 0)
        return false;
    // libzip reads the buffer only when the archive is written, and frees it then.
    auto* copy = static_cast<char*>(std::malloc(text.empty() ? 1 : text.size()));
    // At least one byte is asked for above, since malloc(0) may return null, which would look like
    // a failure here.
    if (copy == nullptr)
        return false;
    std::copy(text.begin(), text.end(), copy);
    zip_source_t* source = zip_source_buffer(archive, copy, text.size(), 1);
    if (source == nullptr) {
        std::free(copy);
        return false;
    }
    if (zip_file_replace(archive, static_cast<zip_uint64_t>(index), source, ZIP_FL_ENC_UTF_8) != 0) {
        // The source still belongs to this function when the replacement fails. It owns the copy,
        // so freeing it frees both.
        zip_source_free(source);
        return false;
    }
    return packing == Packing::Compressed ||
           zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) == 0;
}

bool Close(Archive& archive)
{
    // zip_close frees the archive on success but not on failure, so the pointer is released first
    // and discarded by hand below.
    zip_t* raw = archive.release();
    if (zip_close(raw) != 0) {
        zip_discard(raw);
        return false;
    }
    return true;
}

} // namespace zip_entries
