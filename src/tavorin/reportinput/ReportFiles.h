#pragma once

#include "Date.h"

#include <string>

// Where report workbooks go and how a template becomes one.

// A file-name part taken from the document (a class's or a teacher's name): "/" becomes "／" and
// control characters "_", so the name can neither leave the output folder nor break the file
// system; an empty part, "." or ".." becomes "_". Every other character stays.
std::string SafeFileNamePart(const std::string& text);

// Creates the folder with its missing parents. Raises error type 9 naming the folder and the
// system's reason when it cannot be made.
void MakeReportFolder(const std::string& folder);

// "%d%02d%02d" of the date, the stamp in report file names.
std::string ReportDateStamp(const Date& date);
// The template's extension with its dot (".xlsx"); empty when its name has none.
std::string TemplateExtension(const std::string& templatePath);
// folder + "/" + name, with no separator doubled.
std::string JoinReportPath(const std::string& folder, const std::string& name);
