#pragma once
// CsvReader: reads comma-separated text as RFC 4180 describes it, for the
// game's content tables (the localisation table first of all).
//
// - Fields are separated by commas, records by CRLF or LF (a lone CR also ends
//   a record). The last record may end without a line break.
// - A field in double quotes may hold commas, line breaks and doubled quotes
//   ("" stands for one "). Line breaks inside quotes are kept as "\n", whatever
//   the file used.
// - A blank line is a record with one empty field; fields are never trimmed.
// - A UTF-8 byte order mark at the very start is skipped; text is otherwise
//   passed through byte for byte.
// - A quote inside an unquoted field, text after a closing quote, or a quote
//   that is never closed makes the input malformed: reading stops there and
//   the error names the line. Nothing here throws or crashes on any input.
//
// Pure functions; safe from any thread.

#include <string>
#include <string_view>
#include <vector>

namespace kav {

class CsvReader {
public:
    struct Record {
        int line = 0;  // 1-based line of the file where the record starts
        std::vector<std::string> fields;
    };

    struct Error {
        int line = 0;  // 1-based line of the fault (0: the file could not be read)
        std::string message;
    };

    struct Result {
        std::vector<Record> records;  // on a fault: the records before it
        bool ok = true;
        Error error;
    };

    /// Reads the whole text.
    static Result Parse(std::string_view text);
    /// Reads a file; a file that cannot be opened is an error of line 0.
    static Result ReadFile(const std::string& path);
};

}  // namespace kav
