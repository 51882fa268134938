/*
 * Reads "Key=Value;" connection strings into ConnectionSettings, and writes values and file paths
 * back in a form that reads back unchanged. ParseConnectionString walks the text one entry at a
 * time. Quoted values go to TakeQuotedValue and plain ones are trimmed. StoreSetting keeps only
 * the three known keys, so a later copy of a key replaces an earlier one. ConnectionStringValue
 * undoes the parser's quoting, and DataSourceText undoes DataSourceFileName's backslash rule.
 */
#include "ConnectionString.h"

#include "Exceptions.h"

#include <algorithm>

namespace platform {
namespace {

constexpr std::string_view Blanks = " \t";

std::string_view Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    // find_last_not_of cannot return npos here, because `first` already found a character that is
    // not blank.
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

void StoreSetting(ConnectionSettings& settings, std::string_view key, std::string value)
{
    if (SameIgnoringCase(key, "Provider"))
        settings.Provider = std::move(value);
    else if (SameIgnoringCase(key, "Data Source"))
        settings.DataSource = std::move(value);
    else if (SameIgnoringCase(key, "Jet OLEDB:Database Password"))
        settings.Password = std::move(value);
    // Other keys of the provider mean nothing to this file format.
}

[[noreturn]] void RaiseInvalidEntry(std::string_view entry, std::string_view expected)
{
    throw EDatabaseError("Invalid connection string entry '" + std::string(Trimmed(entry)) +
                         "': " + std::string(expected) + ".");
}

// Reads the quoted value that `text` starts with and removes it, with the blanks and the ';'
// after it, from `text`.
std::string TakeQuotedValue(std::string_view& text, std::string_view entry)
{
    // Callers only come here when text starts with a double or single quote, and that quote is the
    // one that must close the value.
    const char quote = text.front();
    std::string value;
    std::size_t at = 1;
    for (;; ++at) {
        if (at == text.size())
            RaiseInvalidEntry(entry, "its quoted value has no closing quote");
        if (text[at] != quote) {
            value += text[at];
        } else if (at + 1 < text.size() && text[at + 1] == quote) {
            value += quote;
            ++at;
        } else {
            break;
        }
    }
    // Drops everything up to and including the closing quote.
    text.remove_prefix(at + 1);
    const auto end = std::min(text.find(';'), text.size());
    // Only blanks may stand between the closing quote and ';', so "a"b; raises an error.
    if (!Trimmed(text.substr(0, end)).empty())
        RaiseInvalidEntry(entry, "text follows its quoted value");
    // The min keeps end + 1 inside the text when no ';' follows the value.
    text.remove_prefix(std::min(end + 1, text.size()));
    return value;
}

}  // namespace

bool SameIgnoringCase(std::string_view left, std::string_view right)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return std::ranges::equal(left, right, {}, lower, lower);
}

ConnectionSettings ParseConnectionString(std::string_view text)
{
    ConnectionSettings settings;
    while (!text.empty()) {
        // The rest of the text is kept so that an error message can show the faulty entry.
        const std::string_view entry = text;
        const auto equals = text.find('=');
        const auto semicolon = text.find(';');
        // An entry with no '=' before its ';' is tolerated only when it is blank, as in ";;" or
        // trailing spaces; anything else raises an error.
        if (equals == std::string_view::npos || semicolon < equals) {
            const auto end = std::min(semicolon, text.size());
            if (!Trimmed(text.substr(0, end)).empty())
                RaiseInvalidEntry(text.substr(0, end), "expected Key=Value");
            text.remove_prefix(std::min(end + 1, text.size()));
            continue;
        }
        const std::string_view key = Trimmed(text.substr(0, equals));
        text.remove_prefix(equals + 1);
        // Blanks after '=' are skipped so that a quote after them is still seen as the start of a
        // quoted value.
        text.remove_prefix(std::min(text.find_first_not_of(Blanks), text.size()));
        if (!text.empty() && IsQuote(text.front())) {
            StoreSetting(settings, key, TakeQuotedValue(text, entry));
            continue;
        }
        const auto end = std::min(text.find(';'), text.size());
        StoreSetting(settings, key, std::string(Trimmed(text.substr(0, end))));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return settings;
}

std::string ConnectionStringValue(std::string_view value)
{
    // A value stays unquoted only if it has no ';', no blanks at its ends, and does not start with
    // a quote.
    const bool plain = value.find(';') == std::string_view::npos && Trimmed(value) == value &&
                       (value.empty() || !IsQuote(value.front()));
    if (plain)
        return std::string(value);
    const bool hasDouble = value.find('"') != std::string_view::npos;
    // Single quotes are used only when the value holds '"' and no '\''. For example, a"b becomes
    // 'a"b', while a;b becomes "a;b" and x'y"z becomes "x'y""z".
    const char quote = hasDouble && value.find('\'') == std::string_view::npos ? '\'' : '"';
    std::string quoted(1, quote);
    for (const char c : value) {
        quoted += c;
        if (c == quote)
            quoted += c;
    }
    return quoted + quote;
}

std::string DataSourceText(std::string_view fileName)
{
    std::string text;
    for (const char c : fileName) {
        text += c;
        if (c == '\\')
            text += c;
    }
    return text;
}

std::string DataSourceFileName(std::string_view dataSource)
{
    std::string fileName;
    for (std::size_t at = 0; at < dataSource.size(); ++at) {
        if (dataSource[at] != '\\') {
            fileName += dataSource[at];
        } else if (at + 1 < dataSource.size() && dataSource[at + 1] == '\\') {
            fileName += '\\';
            ++at;
        } else {
            fileName += '/';
        }
    }
    return fileName;
}

}  // namespace platform
