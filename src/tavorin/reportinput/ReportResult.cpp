/*
 * Puts the error message in brackets below a fixed Japanese advice to close the output file and
 * retry.
 */
#include "ReportResult.h"

std::string ReportJobErrorText(const std::string& message)
{
    return "ファイル作成中にエラーが発生しました。出力ファイルを開いている場合は閉じてからやり直して下さい。\r\n[" +
           message + "]";
}
