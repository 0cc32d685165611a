#include "FileErrorText.h"

#include <cerrno>
#include <cstring>

std::string FileErrorText(int error)
{
    switch (error) {
    case 0: return std::string();
    case EACCES:
    case EPERM: return "書き込む権限がありません。";
    case EROFS: return "読み取り専用の場所です。";
    case ENOENT: return "フォルダが見つかりません。";
    case ENOTDIR: return "途中にフォルダではないものがあります。";
    case ENOSPC: return "ディスクの空き容量が足りません。";
    case EDQUOT: return "使える容量の上限を超えています。";
    case ENAMETOOLONG: return "名前が長すぎます。";
    case ENOLCK:
    case EOPNOTSUPP: return "この場所ではファイルをロックできません。";
    case EIO: return "入出力エラーが起きました。";
    default: break;
    }
    char buffer[256];
    // The GNU form: the text may be a constant rather than the buffer.
    const char* text = ::strerror_r(error, buffer, sizeof buffer);
    return std::string(text ? text : "") + " (errno " + std::to_string(error) + ")";
}
