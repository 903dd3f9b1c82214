/*
 * Pins down how CSV text becomes records of fields, and what a caller gets when the text or the
 * file is bad. Tables of cases go through Parse, and FieldsOf strips the results to plain rows
 * that can be compared with literals. Line numbers are checked apart from the fields, for good
 * records and for faults. The last test writes a real file, reads it, removes it and reads the
 * same path again.
 */
#include "platform/base/CsvReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using kav::CsvReader;
using Rows = std::vector<std::vector<std::string>>;

namespace {

Rows FieldsOf(const CsvReader::Result& result) {
    Rows rows;
    for (const auto& record : result.records) rows.push_back(record.fields);
    return rows;
}

}  // namespace

TEST(CsvReader, WellFormedInput) {
    struct Case { const char* what; std::string text; Rows rows; };
    const Case cases[] = {
        {"plain", "a,b,c", {{"a", "b", "c"}}},
        {"LF records", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
        {"CRLF records", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        {"lone CR", "a\rb", {{"a"}, {"b"}}},
        {"quoted comma", "\"x,y\",z", {{"x,y", "z"}}},
        {"doubled quotes", "\"say \"\"hi\"\"\",\"\"\"\"", {{"say \"hi\"", "\""}}},
        {"quoted LF", "\"two\nlines\",b\nc", {{"two\nlines", "b"}, {"c"}}},
        {"quoted CRLF becomes LF", "\"two\r\nlines\",b\r\n", {{"two\nlines", "b"}}},
        {"empty fields", ",,\na,\n,b", {{"", "", ""}, {"a", ""}, {"", "b"}}},
        {"empty quoted field", "\"\",x", {{"", "x"}}},
        {"blank line is a record", "a\n\nb", {{"a"}, {""}, {"b"}}},
        {"no text", "", {}},
        {"byte order mark", "\xEF\xBB\xBFkey,English\n", {{"key", "English"}}},
        {"spaces kept", " a , b ", {{" a ", " b "}}},
        {"UTF-8 kept", "İ,ı,Ş,ğ", {{"İ", "ı", "Ş", "ğ"}}},
        {"no final line break", "a,\"b\"", {{"a", "b"}}},
    };
    for (const Case& c : cases) {
        const CsvReader::Result result = CsvReader::Parse(c.text);
        // EXPECT rather than ASSERT lets the remaining cases run after a failure; the case's name
        // and the parser's own message tell which one broke and why.
        EXPECT_TRUE(result.ok) << c.what << ": " << result.error.message;
        EXPECT_EQ(FieldsOf(result), c.rows) << c.what;
    }
}

TEST(CsvReader, RecordsKnowTheLineTheyStartOn) {
    const CsvReader::Result result = CsvReader::Parse("a\r\n\"x\r\ny\r\nz\",b\r\nc\n\nd");
    ASSERT_TRUE(result.ok);
    std::vector<int> lines;
    for (const auto& record : result.records) lines.push_back(record.line);
    EXPECT_EQ(lines, (std::vector<int>{1, 2, 5, 6, 7}));
}

TEST(CsvReader, MalformedInputIsReportedWithItsLine) {
    struct Case { const char* what; std::string text; int line; Rows before; };
    const Case cases[] = {
        {"quote inside unquoted field", "a,b\nc\"d,e", 2, {{"a", "b"}}},
        {"text after closing quote", "\"ab\"c,d", 1, {}},
        {"space after closing quote", "a,\"b\"\r\n\"c\" ,d", 2, {{"a", "b"}}},
        {"unterminated quote", "a\n\"open,b\nc\nd", 2, {{"a"}}},
        {"unterminated after a doubled quote", "x\ny\n\"a\"\"", 3, {{"x"}, {"y"}}},
        {"lone quote", "\"", 1, {}},
    };
    for (const Case& c : cases) {
        const CsvReader::Result result = CsvReader::Parse(c.text);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_EQ(result.error.line, c.line) << c.what;
        EXPECT_FALSE(result.error.message.empty()) << c.what;
        EXPECT_EQ(FieldsOf(result), c.before) << c.what;
    }
}

TEST(CsvReader, FilesAreReadWholeAndAMissingFileIsAnError) {
    const std::string path = ::testing::TempDir() + "csv_reader_test.csv";
    // Binary mode keeps the CRLF bytes as they stand on any platform, so the LF expected in the
    // quoted field is the reader's doing.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    const std::string text = "key,English\r\n\"Hi\",\"Hello,\r\nworld\"\r\n";
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    const CsvReader::Result result = CsvReader::ReadFile(path);
    // Removed ahead of the checks, so that path names nothing by the time of the second read.
    std::remove(path.c_str());
    EXPECT_TRUE(result.ok);
    EXPECT_EQ(FieldsOf(result), (Rows{{"key", "English"}, {"Hi", "Hello,\nworld"}}));

    const CsvReader::Result missing = CsvReader::ReadFile(path);
    EXPECT_FALSE(missing.ok);
    // Lines count from 1, so 0 marks a fault that belongs to no line; the message has to carry the
    // path instead.
    EXPECT_EQ(missing.error.line, 0);
    EXPECT_NE(missing.error.message.find(path), std::string::npos);
}
