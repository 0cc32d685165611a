/*
 * Finds out how to name a text in a message to the user. The master lists are searched for an
 * entry carrying it, and the quoted text alone serves when none does; the message about an
 * unstorable text is built on that name.
 */
#include "DocTextItems.h"

#include "Archive.h"
#include "TavorinDoc.h"
#include "TextUtils.h"

std::string DocMasterItemName(const CTavorinDoc& doc, const std::string& text)
{
    const std::pair<const char*, const HeaderCellListBase*> lists[] = {
        {"先生", doc.GetTeacherList().get()},     {"クラス", doc.GetRoomList().get()},
        {"教科", doc.GetSubjectList().get()},     {"時間コマ", doc.GetHourTypeList().get()},
        {"学年", doc.GetYearTypeListPtr().get()},
    };
    // The first match wins in the order above, so a text carried by both a teacher and a subject
    // is named as the teacher's.
    for (const auto& [what, list] : lists) {
        if (!list)
            continue;
        for (const CellPtr& cell : list->GetCells())
            if (cell && (cell->GetName() == text || cell->GetShortName() == text))
                return what + ("「" + ShortTextForMessage(text) + "」");
    }
    return {};
}

std::string DocTextItemName(const CTavorinDoc& doc, const std::string& text)
{
    const std::string master = DocMasterItemName(doc, text);
    return master.empty() ? "「" + ShortTextForMessage(text) + "」" : master;
}

std::string UnstorableTextMessage(const CTavorinDoc& doc, const CArchiveTextException& refusal)
{
    const std::string item = DocTextItemName(doc, refusal.GetText());
    if (refusal.GetCharacters().empty())
        return item + "に、ファイルに保存できない文字があります。";
    return item + "の「" + refusal.GetCharacters() + "」はファイルに保存できない文字です。";
}
