#pragma once

#include "Date.h"

#include <array>
#include <optional>
#include <string>

// The running version, the comparison of version texts and when the newer-version notice comes up.

using VersionNumbers = std::array<int, 4>;

constexpr VersionNumbers kAppVersion = {1, 6, 8, 0};

// "1.6.8.0".
std::string GetAppVersionText();

// Exactly four decimal numbers joined by "." (blanks around the whole allowed); none for anything
// else, so a damaged or foreign text never counts as a version.
std::optional<VersionNumbers> ParseVersionText(const std::string& text);

// Component by component from the first: the first difference decides. A text that is no version
// is never newer.
bool IsNewerVersion(const std::string& latest, const std::string& running);

// The notice's memory of the user's last choice, kept under kNoticeKey.
struct NoticeMemory {
    static constexpr const char* kNoticeKey = "Software\\ミルテラソフト\\Tavorin\\SkipMsg";

    std::string skipMonth;     // the choice's index as decimal text: 0 show again, 1-3 months, 4 next version
    std::string startDate;     // the day the choice was made, "%d/%02d/%02d"
    std::string skipServerVer; // the latest version when it was made

    static NoticeMemory Read();
    // Stores the choice made today for the latest version.
    static void Write(int choice, const std::string& latest, const Date& today);
    // Empties all three, so the notice comes at the next start.
    static void Forget();

    // The stored choice as a number: 0 when missing or no number.
    int SkipMonth() const;
    // Whether the remembered choice hides the notice for the latest version at the time now.
    bool Suppresses(const std::string& latest, Date::TimeValue now) const;
    // When the notice is next shown, as the About box tells it.
    std::string NextCheckText() const;
};

// " (最新です)", " (新しいバージョンがあります)" or nothing (also without a latest version).
std::string AboutVersionSuffix(const std::optional<std::string>& latest);
