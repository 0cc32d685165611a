#include "FileErrorText.h"

#include <cerrno>
#include <cstring>

std::string FileErrorText(int error, FileAct act)
{
    const bool reading = act == FileAct::Read;
    switch (error) {
    case 0: return std::string();
    case EACCES:
    case EPERM: return reading ? "読み取る権限がありません。" : "書き込む権限がありません。";
    case EROFS: return "読み取り専用の場所にあります。";
    case ENOENT: return reading ? "ファイルが見つかりません。" : "フォルダが見つかりません。";
    case ENOTDIR: return "途中にフォルダではないものがあります。";
    case ENOSPC: return "ディスクの空き容量が足りません。";
    case EDQUOT: return "使える容量の上限を超えています。";
    case EFBIG: return "ファイルが大きすぎます。";
    case ENAMETOOLONG: return "名前が長すぎます。";
    case ENOLCK:
    case EOPNOTSUPP: return "この場所ではファイルをロックできません。";
    case EIO: return reading ? "読み込み中に入出力エラーが起きました。" : "入出力エラーが起きました。";
    case ENOMEM: return reading ? "読み込むためのメモリが足りません。" : "メモリが足りません。";
    default: break;
    }
    char buffer[256];
    // The GNU form: the text may be a constant rather than the buffer.
    const char* text = ::strerror_r(error, buffer, sizeof buffer);
    return (reading ? "読み込み中にエラーが起きました。" : "") + std::string(text ? text : "") + " (errno "
           + std::to_string(error) + ")";
}
