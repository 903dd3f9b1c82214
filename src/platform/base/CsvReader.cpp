/*
 * Turns CSV text into records of fields in one forward pass. Run reads records until the text ends
 * or a field breaks the quoting rules, and ReadRecord picks the quoted or the plain reader by a
 * field's first character. They share one position and one line counter, and a reader that
 * succeeds leaves the position on whatever ended its field. The first error stops the parse, with
 * the records before it still in the result.
 */
#include "platform/base/CsvReader.h"

#include <fstream>
#include <sstream>

namespace kav {

namespace {

// Holds a view, not a copy, so the text must outlive the parser; the fields it hands out are
// strings of their own.
class Parser {
public:
    explicit Parser(std::string_view text) : s_(text) {
        // A UTF-8 byte order mark would otherwise become part of the first field, and a quote
        // right after it would be an error.
        if (s_.substr(0, 3) == "\xEF\xBB\xBF") p_ = 3;
    }

    CsvReader::Result Run() {
        CsvReader::Result result;
        // A line break at the very end adds no record, while an empty line between records gives
        // one with a single empty field.
        while (p_ < s_.size()) {
            CsvReader::Record record;
            // Taken before reading, since a quoted field can move line_ on.
            record.line = line_;
            if (!ReadRecord(record.fields, result.error)) {
                result.ok = false;
                return result;
            }
            result.records.push_back(std::move(record));
        }
        return result;
    }

private:
    bool AtEnd() const { return p_ >= s_.size(); }

    // Consumes a line break at p_ if there is one (CRLF, LF or a lone CR).
    bool EatLineBreak() {
        if (AtEnd()) return false;
        if (s_[p_] == '\n') {
            ++p_;
        } else if (s_[p_] == '\r') {
            ++p_;
            if (!AtEnd() && s_[p_] == '\n') ++p_;
        } else {
            return false;
        }
        ++line_;
        return true;
    }

    bool ReadRecord(std::vector<std::string>& fields, CsvReader::Error& error) {
        for (;;) {
            std::string field;
            if (!AtEnd() && s_[p_] == '"') {
                if (!ReadQuoted(field, error)) return false;
            } else if (!ReadPlain(field, error)) {
                return false;
            }
            fields.push_back(std::move(field));
            if (AtEnd() || EatLineBreak()) return true;
            // After "a," the loop runs once more at the end of the text and adds a second, empty
            // field.
            ++p_;  // the comma: both readers stop only at a comma, a line break or the end
        }
    }

    bool ReadPlain(std::string& field, CsvReader::Error& error) {
        const std::size_t from = p_;
        while (!AtEnd()) {
            const char c = s_[p_];
            if (c == ',' || c == '\n' || c == '\r') break;
            if (c == '"') return Fail(error, "a quote inside an unquoted field (quote the whole field and double the quote)");
            ++p_;
        }
        field.assign(s_.substr(from, p_ - from));
        return true;
    }

    bool ReadQuoted(std::string& field, CsvReader::Error& error) {
        const int openedOn = line_;
        ++p_;  // the opening quote
        for (;;) {
            if (AtEnd()) {
                error = {openedOn, "a quoted field opened on this line is never closed"};
                return false;
            }
            const char c = s_[p_];
            if (c == '"') {
                ++p_;
                // A doubled quote stands for one, so "say ""hi""" yields say "hi" and only the
                // last quote closes the field.
                if (!AtEnd() && s_[p_] == '"') {
                    field.push_back('"');
                    ++p_;
                    continue;
                }
                break;
            }
            if (c == '\r' || c == '\n') {
                EatLineBreak();
                // CRLF, LF and a lone CR each become one LF inside a field.
                field.push_back('\n');
                continue;
            }
            field.push_back(c);
            ++p_;
        }
        if (AtEnd() || s_[p_] == ',' || s_[p_] == '\n' || s_[p_] == '\r') return true;
        return Fail(error, "text after the closing quote of a field");
    }

    bool Fail(CsvReader::Error& error, const char* why) const {
        error = {line_, why};
        return false;
    }

    std::string_view s_;
    std::size_t p_ = 0;
    int line_ = 1;
};

}  // namespace

CsvReader::Result CsvReader::Parse(std::string_view text) { return Parser(text).Run(); }

CsvReader::Result CsvReader::ReadFile(const std::string& path) {
    // Binary mode passes line breaks on unchanged, and EatLineBreak deals with each kind.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Result result;
        result.ok = false;
        result.error = {0, "cannot open " + path};
        return result;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str());
}

}  // namespace kav
