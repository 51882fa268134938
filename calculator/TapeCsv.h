#pragma once
// The tape as a CSV file that spreadsheets open with the Chinese intact: UTF-8 after a
// byte-order mark (without it Excel and WPS take the file for the local code page), records
// ended by CR LF, fields quoted where RFC 4180 asks.
#include "TapeStore.h"

#include <string>
#include <vector>

namespace calculator {

// A header record (时间, 表达式, 小写金额, 大写金额), then one record per entry in the given
// order. A field holding a comma, a double quote, a CR or an LF is quoted, its quotes doubled.
std::string TapeCsv(const std::vector<TTapeEntry>& entries);

}  // namespace calculator
