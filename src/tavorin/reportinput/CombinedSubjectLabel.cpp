/*
 * Collects what the lessons of one class and period would print, and joins it into one label. Add
 * keeps two records side by side, the texts to print and the subjects behind them; the label step
 * uses the subjects to find linked pairs and replaces their texts with one name.
 */
#include "CombinedSubjectLabel.h"

#include "CellLesson.h"
#include "CellMaster.h"
#include "HeaderCellListBase.h"
#include "TextCodec.h"

#include <algorithm>

namespace {

std::string NameOf(const CellSubject2& subject)
{
    subject.UpdateName();
    return subject.GetName();
}

std::string FixedSpelling(const std::string& label)
{
    // Only a whole label is respelled; a longer one that merely contains such a pair stays.
    static const std::pair<const char*, const char*> kSpellings[] = {
        {"家技", "技家"}, {"体保", "保体"}, {"美音", "音美"}};
    std::string fixed = label;
    for (const auto& [from, to] : kSpellings)
        if (fixed == from)
            fixed = to;
    return fixed;
}

std::string MergedName(const std::string& s, int sPlace, const std::string& t, int tPlace)
{
    if (t.size() < s.size() && s.find(t) != std::string::npos)
        return s;
    if (s.size() < t.size() && t.find(s) != std::string::npos)
        return t;
    // The later place goes first: with 家 at 3 and 技 at 5 this gives 技家. With the places exchanged
    // it gives 家技, which FixedSpelling turns round.
    return tPlace > sPlace ? t + s : s + t;
}

} // namespace

bool Cp932Less::operator()(const std::string& a, const std::string& b) const
{
    // Texts the code page cannot hold keep their UTF-8 order among themselves.
    const TextCodec::Conversion ca = TextCodec::Utf8ToCp932(a);
    const TextCodec::Conversion cb = TextCodec::Utf8ToCp932(b);
    const std::string& ka = ca.Ok() ? ca.text : a;
    const std::string& kb = cb.Ok() ? cb.text : b;
    // Compared as unsigned, since bytes from 0x80 up would sort before ASCII where char is signed.
    const auto ua = reinterpret_cast<const unsigned char*>(ka.data());
    const auto ub = reinterpret_cast<const unsigned char*>(kb.data());
    const size_t n = std::min(ka.size(), kb.size());
    for (size_t i = 0; i < n; ++i)
        if (ua[i] != ub[i])
            return ua[i] < ub[i];
    if (ka.size() != kb.size())
        return ka.size() < kb.size();
    // Different texts with equal keys must still differ here, or the set would drop one.
    return a < b;
}

void ClassCellLessons::Add(const CellClass2& lesson, HeaderCellListBase& subjectList)
{
    // A comment replaces the subject altogether, so such a lesson never takes part in a merge.
    if (!lesson.GetFreeComment().empty()) {
        texts.insert(lesson.GetFreeComment());
        return;
    }
    const CellSubject2* subject = lesson.GetSubject();
    if (subject == nullptr) {
        texts.insert(std::string());
        return;
    }
    subjects.emplace(subjectList.IndexOf(subject), subject);
    const auto* same = dynamic_cast<const CellSubject2*>(subject->GetSameSubject().get());
    texts.insert(subject->m_teamTeaching && same != nullptr ? NameOf(*same) : NameOf(*subject));
}

std::string MakeCombinedSubjectLabel(ClassCellLessons cell, HeaderCellListBase& subjectList)
{
    if (cell.texts.size() > 1 && !cell.subjects.empty()) {
        for (auto it = cell.subjects.begin(); it != cell.subjects.end(); ++it) {
            const CellSubject2* s = it->second;
            const auto* t = dynamic_cast<const CellSubject2*>(s->GetSameSubject().get());
            if (t == nullptr || t == s)
                continue;
            const int tPlace = subjectList.IndexOf(t);
            const auto tEntry = cell.subjects.find(tPlace);
            if (tEntry == cell.subjects.end() || tEntry->second != t)
                continue;
            const std::string sName = NameOf(*s);
            const std::string tName = NameOf(*t);
            const std::string label = FixedSpelling(MergedName(sName, it->first, tName, tPlace));
            // Both names go before the label is added, because the label may equal one of them and
            // would otherwise be erased.
            cell.texts.erase(sName);
            cell.texts.erase(tName);
            cell.texts.insert(label);
            // Erasing an entry other than the current one keeps the walk valid.
            cell.subjects.erase(tEntry);
        }
    }
    std::string label;
    // A flag rather than a test for an empty label: an empty first text still gets its line, so ""
    // and 英語 give "\n英語".
    bool first = true;
    for (const std::string& text : cell.texts) {
        if (!first)
            label += "\n";
        label += text;
        first = false;
    }
    return label;
}
