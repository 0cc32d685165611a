#pragma once

#include "Date.h"

#include <functional>
#include <optional>
#include <string>

class UpdateService;
class wxWindow;

// What the user chose in the notice.
struct NoticeAnswer {
    int choice = 0;
    bool quit = false;
};
// Shows the notice for the latest version with the stored choice preselected.
using NoticeDialog = std::function<NoticeAnswer(const std::string& latest, int preselected)>;

// The start-up check: when the latest version is newer than the running one and the user's last
// choice does not hide it, shows the notice and remembers the new choice. True when the user chose
// to end the program.
bool RunVersionNotice(const std::optional<std::string>& latest, Date::TimeValue now, const NoticeDialog& dialog);

// The notice as a modal dialog over the parent.
NoticeDialog MakeNoticeDialog(wxWindow* parent, const std::string& downloadUrl);
