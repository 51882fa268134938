#pragma once
// Connection strings: "Key=Value;" entries whose values may be quoted, and the file name that
// a Data Source value stands for.
#include <string>
#include <string_view>

namespace platform {

// The entries a database connection reads; keys compare case-insensitively, and of a key
// given twice the last one counts.
struct ConnectionSettings {
    std::string Provider;
    std::string DataSource;
    std::string Password;
};

// Whether two names are the same but for the case of A-Z, as keys and provider names compare.
bool SameIgnoringCase(std::string_view left, std::string_view right);

// Splits the text into its entries. A value in double or single quotes may hold ';', '=',
// blanks and its own quote character doubled; other values end at the next ';' and lose the
// blanks around them. Raises EDatabaseError for an entry without '=' or a quote left open.
ConnectionSettings ParseConnectionString(std::string_view text);

// The value as it must stand after "Key=" so that the parser reads it back unchanged: as it
// is when nothing in it could be misread, otherwise quoted.
std::string ConnectionStringValue(std::string_view value);

// A Data Source value names its file with '\' or '/' between folders; a backslash that is
// part of a name is written twice. DataSourceText writes a path of this system in that form,
// DataSourceFileName reads one back.
std::string DataSourceText(std::string_view fileName);
std::string DataSourceFileName(std::string_view dataSource);

}  // namespace platform
