/*
 * Stores cells as records tagged with their kind and reads them back. ReadCellRecord takes the
 * kind byte, has CreateCellByType make a blank cell and lets Serialize fill it. Serialize writes
 * the kind byte itself when storing but expects it to be consumed already when loading.
 */
#include "Archive.h"
#include "CellBase2.h"
#include "CellDate.h"
#include "CellField.h"
#include "CellLesson.h"
#include "CellMaster.h"
#include "CellPeriod.h"
#include "CellSum.h"

#include <string>

// The cell record: kind byte (read by the caller), name, text colour, background colour, short name
// (format 2 on), then the kind's own fields.
void CellBase2::Serialize(SerializeArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteByte(static_cast<std::uint8_t>(GetCellType()));
        // Names of references and sums are computed on demand, so the cached text must be
        // refreshed before it is written.
        UpdateName();
        ar.WriteString(m_name);
        ar.WriteUInt32(m_textColor);
        ar.WriteUInt32(m_bkColor);
        if (ar.version >= 2)
            ar.WriteString(m_shortName.Get());
    } else {
        m_name = ar.ReadString();
        m_textColor = ar.ReadUInt32();
        m_bkColor = ar.ReadUInt32();
        if (ar.version >= 2)
            m_shortName.Set(ar.ReadString());
    }
    SerializeFields(ar);
    // Runs after the name and the kind's fields are in place, because some kinds derive weekday or
    // period from the name.
    UpdateByName();
    Touch();
    if (m_parent)
        m_parent->OnCellChanged(this);
}

CellPtr CreateCellByType(int kind)
{
    // The simple hour and weekday headers live in memory only and have no case here, so their
    // kinds end in the default.
    switch (kind) {
    case CellKind::Subject: return std::make_shared<CellSubject2>();
    case CellKind::Room: return std::make_shared<CellRoom2>();
    case CellKind::Teacher: return std::make_shared<CellTeacher2>();
    case CellKind::Hour: return std::make_shared<CellHour2>();
    case CellKind::HourType: return std::make_shared<CellHourType>();
    case CellKind::Lesson: return std::make_shared<CellClass2>();
    case CellKind::SumRoomSubject: return std::make_shared<CellSumRoomSubject2>();
    case CellKind::SubjectRoom: return std::make_shared<CellSubjectRoom>();
    case CellKind::SumSubjectRoomWeek: return std::make_shared<CellSumSubjectRoomWeek>();
    case CellKind::YearScheduleSum: return std::make_shared<CellYearScheduleSum>();
    case CellKind::Week: return std::make_shared<CellWeek>();
    case CellKind::YearType: return std::make_shared<CellYearType>();
    case CellKind::Date: return std::make_shared<CellDate>();
    case CellKind::Text: return std::make_shared<CellText>();
    case CellKind::Int: return std::make_shared<CellInt>();
    case CellKind::FldName: return std::make_shared<CellFldName>();
    case CellKind::HourTypeRef: return std::make_shared<CellHourTypeRef>();
    case CellKind::SumTeacherSubject: return std::make_shared<CellSumTeacherSubject>();
    default: return {};
    }
}

CellPtr ReadCellRecord(SerializeArchive& ar)
{
    const int kind = ar.ReadByte();
    // This kind byte is a whole record by itself and stands for an empty place.
    if (kind == CellKind::None)
        return {};
    CellPtr cell = CreateCellByType(kind);
    // A record carries no length, so one of unknown kind cannot be skipped and reading has to
    // stop.
    if (!cell)
        throw CArchiveException(CArchiveException::badClass, "unknown cell kind " + std::to_string(kind));
    cell->Serialize(ar);
    return cell;
}
