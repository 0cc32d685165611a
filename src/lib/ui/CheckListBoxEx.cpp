#include "CheckListBoxEx.h"

std::vector<int> CCheckListBoxEx::GetCheckedIndexes() const
{
    std::vector<int> indexes;
    const int count = static_cast<int>(GetCount());
    for (int i = 0; i < count; ++i) {
        if (IsChecked(static_cast<unsigned int>(i)))
            indexes.push_back(i);
    }
    if (static_cast<int>(indexes.size()) == count)
        indexes.clear();
    return indexes;
}

std::vector<int> CCheckListBoxEx::GetCheckedNumbers() const
{
    std::vector<int> numbers = GetCheckedIndexes();
    for (int& number : numbers)
        ++number;
    return numbers;
}
