#pragma once

#include "PackageRows.h"

#include <string>
#include <vector>

// The last twenty rows of a block that hold a text, as a plan leaving out unused rows or free slots
// picks them: the package benches cut as many rows as a real report does.
inline std::vector<RowRun> LastTextRows(const TextGrid& texts)
{
    int last = -1;
    for (size_t row = 0; row < texts.size(); ++row)
        for (const std::string& text : texts[row])
            if (!text.empty())
                last = static_cast<int>(row);
    return last < 20 ? std::vector<RowRun>{} : std::vector<RowRun>{{last - 19, 20}};
}
