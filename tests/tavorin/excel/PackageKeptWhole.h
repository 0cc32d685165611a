#pragma once

#include "OfficeTestEnvironment.h"
#include "XlsxFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

// Writes a package of the given entries and hands its path to fixUp, which must refuse it and leave
// the file byte for byte as it was; what names the case in a failure.
inline void ExpectPackageKeptWhole(const std::vector<std::pair<std::string, std::string>>& entries,
                                   const std::function<bool(const std::string& path)>& fixUp, const std::string& what)
{
    const std::string path = ScratchPath(".xlsx");
    WriteZip(path, entries);
    const std::string before = FileBytes(path);
    EXPECT_FALSE(fixUp(path)) << what;
    EXPECT_EQ(FileBytes(path), before) << what;
}
