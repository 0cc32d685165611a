#pragma once

#include <chrono>
#include <string>

// The headless office that every ExcelAccess of this program process shares. It starts on first
// use with a profile of its own, so it never meets an office the user has open, a second copy of
// the program or a parallel test run; the next use after it died or was shut down starts a
// new one. These calls are safe from any thread.
//
// The profile is the one this user's offices reuse (an office starts in about a second on it,
// against several on a new one) unless another program of ours holds it; then it is a temporary
// one. Either way it keeps nothing of the workbooks: no lock files beside them, no recent-file
// list, no backup or recovery copies.

// Starts the office now on a thread of its own, unless it runs or is starting, so that a report
// about to be written does not wait for it. Failures go to the trace; the first workbook
// operation then tries again.
void StartOfficeInBackground();

// Ends the office (asking it first, killing it when it does not go within a few seconds) and
// removes its profile. Open workbooks are dropped unsaved. The application calls this when it
// ends; process exit does it too, without asking.
void ShutdownOffice();

// The office's process id, or 0 when none runs.
int OfficeProcessId();

// The reused profile's folder; the default is "OfficeProfile" in the per-user folder, and an empty
// text means a temporary profile every time. Takes effect at the next start.
void SetOfficeProfileFolder(const std::string& folder);
// The running office's profile folder and whether it is the reused one; empty and false when none runs.
std::string OfficeProfileFolder();
bool OfficeUsesReusedProfile();

// How long one workbook operation may take before the office is taken to hang: it is then
// killed and the operation fails. Starting the office has a bound of its own.
void SetOfficeCallTimeout(std::chrono::milliseconds timeout);
std::chrono::milliseconds GetOfficeCallTimeout();
