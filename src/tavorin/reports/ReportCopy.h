#pragma once

#include <string>

// Copies the template over the report workbook. A workbook another user's office holds open (its lock
// file lies beside it) raises error type 12: that office would later save its own copy over the new
// report. A missing template raises type 3, a failed copy type 13.
void CopyTemplateToReport(const std::string& templatePath, const std::string& reportPath);
