#pragma once

#include <filesystem>
#include <functional>
#include <string>

class IniFile;

// The spreadsheet templates of the reports. The installation ships them in "<Setting>/template";
// each user works from a copy in the per-user "template" folder, which they may restyle in the
// office. A copy is refreshed only when the shipped template changed since the copy was made: the
// shipped revision at the time of each copy is recorded in the per-user settings ([Template], key =
// file name). The copy's own revision plays no part, since the office raises it on every save.
//
// Resolving may ask the user, so it runs on the user-interface thread: report jobs resolve their
// templates before their worker starts.
struct TemplateContext {
    std::filesystem::path shippedFolder;
    std::filesystem::path userFolder;
    // Where the revisions of the copies are recorded; none: nothing is recorded, every copy asks.
    IniFile* record = nullptr;
    // Whether to replace the user's copy by the newer shipped template; none answers No.
    std::function<bool(const std::string& question)> askReplace;
};

// The context the application installs at start-up (none installed: empty folders, nothing found).
void SetTemplateContext(TemplateContext context);
const TemplateContext& GetTemplateContext();

// The template name of a report type 0 to 6; empty for any other type.
std::string GetTemplateName(int type);

// The user's copy of the template name + extension, made or refreshed as needed; empty when the
// shipped template is missing. A failing copy raises the program's exception (ThrowException).
std::string ResolveTemplateFile(const std::string& name, const std::string& extension, const TemplateContext& context);
std::string ResolveTemplateFile(const std::string& name, const std::string& extension);
// The user's copy of the template of a report type (".xlsx"); empty for a type outside 0 to 6.
std::string GetTemplateFile(int type);

// The question asked before a user's copy is replaced.
std::string TemplateReplaceQuestion(const std::string& name);
