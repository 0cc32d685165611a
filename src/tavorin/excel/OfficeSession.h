#pragma once

#include <chrono>

// The headless office that every ExcelAccess of this program process shares. It starts on first
// use with a private profile, so it never meets an office the user has open, a second copy of
// the program or a parallel test run; the next use after it died or was shut down starts a
// new one. These calls are safe from any thread.

// Ends the office (asking it first, killing it when it does not go within a few seconds) and
// removes its profile. Open workbooks are dropped unsaved. The application calls this when it
// ends; process exit does it too, without asking.
void ShutdownOffice();

// The office's process id, or 0 when none runs.
int OfficeProcessId();

// How long one workbook operation may take before the office is taken to hang: it is then
// killed and the operation fails. Starting the office has a bound of its own.
void SetOfficeCallTimeout(std::chrono::milliseconds timeout);
std::chrono::milliseconds GetOfficeCallTimeout();
