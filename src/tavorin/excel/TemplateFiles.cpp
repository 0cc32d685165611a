/*
 * Finds the user's working copy of a report template, making it when absent and offering to
 * replace it when the shipped revision differs from the recorded one. GetTemplateFile turns a type
 * into a name, and the shorter ResolveTemplateFile adds the installed context. That context is a
 * plain static without a lock, so it has to be set before other threads read it.
 */
#include "TemplateFiles.h"

#include "FileUtils.h"
#include "IniFile.h"
#include "WorkbookPackage.h"

#include <array>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kRecordSection = "Template";

// The position is the report type, so the order must not change.
const std::array<const char*, 7> kTemplateNames = {
    "年間計画表テンプレート", "月報テンプレート",           "週報テンプレート",
    "先生週日課表テンプレート", "週案テンプレート",           "クラス時間割テンプレート",
    "クラス教科集計表テンプレート",
};

TemplateContext& InstalledContext()
{
    static TemplateContext context;
    return context;
}

bool IsFile(const fs::path& path)
{
    // With an error code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

void CopyAndRecord(const fs::path& shipped, const fs::path& copy, const std::string& revision,
                   const TemplateContext& context)
{
    // The copy comes first: if it throws, the old revision stays recorded and the next call sees
    // the difference again.
    CopyFileReplace(shipped, copy);
    if (context.record)
        context.record->SetString(kRecordSection, copy.filename().string(), revision);
}

} // namespace

void SetTemplateContext(TemplateContext context)
{
    InstalledContext() = std::move(context);
}

const TemplateContext& GetTemplateContext()
{
    return InstalledContext();
}

std::string GetTemplateName(int type)
{
    if (type < 0 || type >= static_cast<int>(kTemplateNames.size()))
        return std::string();
    return kTemplateNames[static_cast<size_t>(type)];
}

std::string TemplateReplaceQuestion(const std::string& name)
{
    return name + "のひな形ファイルが新しくなっています。\n正常に出力されない場合があります。\n"
                  "ひな形ファイルを初期化してよいですか？\n書式など変更している場合初期化後、再設定して下さい。";
}

std::string ResolveTemplateFile(const std::string& name, const std::string& extension, const TemplateContext& context)
{
    if (name.empty() || context.shippedFolder.empty() || context.userFolder.empty())
        return std::string();
    MakeSureFolderExists(context.userFolder.string());
    const std::string fileName = name + extension;
    const fs::path shipped = context.shippedFolder / fileName;
    const fs::path copy = context.userFolder / fileName;
    if (!IsFile(shipped))
        return std::string();

    const std::string shippedRevision = ReadWorkbookRevision(shipped.string());
    if (!IsFile(copy)) {
        CopyAndRecord(shipped, copy, shippedRevision, context);
    } else {
        // A missing record reads as empty, which a template without a revision shares.
        const std::string recorded =
            context.record ? context.record->GetString(kRecordSection, fileName, std::string()) : std::string("\x01");
        // Any difference counts, not only a higher revision: "5" recorded against "4" shipped asks
        // too. Without a record the "\x01" stands in, which matches no ordinary revision.
        if (recorded != shippedRevision) {
            // A refusal records nothing, so the question returns at the next call.
            if (!context.askReplace || !context.askReplace(TemplateReplaceQuestion(name)))
                return copy.string();
            CopyAndRecord(shipped, copy, shippedRevision, context);
        }
    }
    // The shipped file may be read-only; the user's copy is theirs to change.
    std::error_code error;
    // Only adds the owner's bits; a failure is ignored and the path still returned.
    fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, error);
    return copy.string();
}

std::string ResolveTemplateFile(const std::string& name, const std::string& extension)
{
    return ResolveTemplateFile(name, extension, GetTemplateContext());
}

std::string GetTemplateFile(int type)
{
    const std::string name = GetTemplateName(type);
    return name.empty() ? std::string() : ResolveTemplateFile(name, ".xlsx");
}
