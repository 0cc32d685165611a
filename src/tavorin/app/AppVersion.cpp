/*
 * Turns version texts into four numbers, compares them, and decides from three registry values
 * whether the notice of a newer version stays hidden. NoticeMemory::Write stores a choice with its
 * day and the version it was made for; Read brings the texts back unparsed, and Suppresses and
 * NextCheckText interpret them on use. A text that cannot be read as a version or a date leads to
 * a plain answer, not an error.
 */
#include "AppVersion.h"

#include "Registry.h"
#include "TextUtils.h"

#include <cctype>

namespace {

constexpr int kDaysPerMonth = 30;
// Compared with >=, so a stored number above 4 also counts as having no time limit.
constexpr int kUntilNextVersion = 4;
constexpr const char* kDateFormat = "%d/%02d/%02d";

// Blank and unreadable texts give the same empty result, so callers treat a damaged entry as no
// remembered day.
std::optional<Date> StoredDate(const std::string& text)
{
    // An empty text would read as now and hide the notice for good.
    if (TrimBlanks(text).empty())
        return std::nullopt;
    try {
        return Date(text);
    } catch (const DateException&) {
        return std::nullopt;
    }
}

} // namespace

std::string GetAppVersionText()
{
    return FormatStr("%d.%d.%d.%d", kAppVersion[0], kAppVersion[1], kAppVersion[2], kAppVersion[3]);
}

std::optional<VersionNumbers> ParseVersionText(const std::string& text)
{
    const std::string trimmed = TrimBlanks(text);
    VersionNumbers numbers{};
    size_t pos = 0;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) {
            if (pos >= trimmed.size() || trimmed[pos] != '.')
                return std::nullopt;
            ++pos;
        }
        const size_t start = pos;
        long value = 0;
        while (pos < trimmed.size() && std::isdigit(static_cast<unsigned char>(trimmed[pos]))) {
            // The value is at most 999999 before each step, so it reaches 9999999 at most and
            // cannot overflow before the check rejects it.
            value = value * 10 + (trimmed[pos] - '0');
            if (value > 999999)
                return std::nullopt;
            ++pos;
        }
        // No digit was read: rejects "1..8.0" and a text that ends after a dot.
        if (pos == start)
            return std::nullopt;
        numbers[i] = static_cast<int>(value);
    }
    if (pos != trimmed.size())
        return std::nullopt;
    return numbers;
}

bool IsNewerVersion(const std::string& latest, const std::string& running)
{
    const auto a = ParseVersionText(latest);
    const auto b = ParseVersionText(running);
    return a && b && *a > *b;
}

NoticeMemory NoticeMemory::Read()
{
    NoticeMemory memory;
    memory.skipMonth = ReadRegString(kNoticeKey, "SkipMonth");
    memory.startDate = ReadRegString(kNoticeKey, "StartDate");
    memory.skipServerVer = ReadRegString(kNoticeKey, "SkipServerVer");
    return memory;
}

void NoticeMemory::Write(int choice, const std::string& latest, const Date& today)
{
    WriteRegString(kNoticeKey, "SkipMonth", FormatStr("%d", choice));
    WriteRegString(kNoticeKey, "StartDate", today.Format(kDateFormat));
    WriteRegString(kNoticeKey, "SkipServerVer", latest);
}

void NoticeMemory::Forget()
{
    for (const char* name : {"SkipMonth", "StartDate", "SkipServerVer"})
        WriteRegString(kNoticeKey, name, std::string());
}

int NoticeMemory::SkipMonth() const
{
    return ParseIntPrefix(skipMonth);
}

bool NoticeMemory::Suppresses(const std::string& latest, Date::TimeValue now) const
{
    const int months = SkipMonth();
    // The version is compared as raw text, so another latest version ends the hiding at once,
    // whatever time is left.
    if (months <= 0 || skipServerVer != latest)
        return false;
    if (months >= kUntilNextVersion)
        return true;
    const std::optional<Date> start = StoredDate(startDate);
    if (!start)
        return false;
    const long long days = (now - start->GetTime()) / 86400;
    return days <= static_cast<long long>(months) * kDaysPerMonth;
}

std::string NoticeMemory::NextCheckText() const
{
    const int months = SkipMonth();
    if (months >= kUntilNextVersion)
        return "次バージョンリリース時";
    const std::optional<Date> start = months > 0 ? StoredDate(startDate) : std::nullopt;
    if (!start)
        return "次回起動時";
    Date next = *start;
    next.AddTimeSpan(std::chrono::hours(24 * kDaysPerMonth * months));
    return FormatStr("%s以降起動時　（%dヶ月非表示設定）", next.Format(kDateFormat).c_str(), months);
}

std::string AboutVersionSuffix(const std::optional<std::string>& latest)
{
    if (!latest || !ParseVersionText(*latest))
        return std::string();
    const std::string running = GetAppVersionText();
    if (ParseVersionText(*latest) == ParseVersionText(running))
        return " (最新です)";
    if (IsNewerVersion(*latest, running))
        return " (新しいバージョンがあります)";
    return std::string();
}
