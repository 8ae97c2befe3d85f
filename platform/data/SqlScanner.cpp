#include "platform/data/SqlScanner.h"

namespace data {
namespace {

// Where a quoted span that starts at `at` ends: one past its closing character, or the end of the text. A doubled
// closing character is part of the text ('it''s', "a""b", [a]]b]).
std::size_t quotedEnd(platform::UStringView sql, std::size_t at, char16_t close) {
    std::size_t i = at + 1;
    while (i < sql.size()) {
        if (sql[i] == close) {
            if (i + 1 < sql.size() && sql[i + 1] == close) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    return sql.size();
}

}  // namespace

bool isSqlNameChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
           (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7);
}

std::vector<SqlSpan> scanSql(platform::UStringView sql) {
    std::vector<SqlSpan> spans;
    const auto add = [&](SqlSpanKind kind, std::size_t begin, std::size_t end) {
        if (kind == SqlSpanKind::Code && !spans.empty() && spans.back().kind == SqlSpanKind::Code) {
            spans.back().end = end;
        } else {
            spans.push_back({kind, begin, end});
        }
    };
    std::size_t i = 0;
    while (i < sql.size()) {
        const char16_t c = sql[i];
        const char16_t next = i + 1 < sql.size() ? sql[i + 1] : u'\0';
        std::size_t end = 0;
        SqlSpanKind kind = SqlSpanKind::Code;
        if (c == u'\'') {
            kind = SqlSpanKind::Literal;
            end = quotedEnd(sql, i, u'\'');
        } else if (c == u'"' || c == u'[' || c == u'`') {
            kind = SqlSpanKind::QuotedIdentifier;
            end = quotedEnd(sql, i, c == u'[' ? u']' : c);
        } else if (c == u'-' && next == u'-') {
            kind = SqlSpanKind::Comment;
            end = sql.find_first_of(u"\r\n", i);
            if (end == platform::UStringView::npos) end = sql.size();
        } else if (c == u'/' && next == u'*') {
            kind = SqlSpanKind::Comment;
            end = sql.find(u"*/", i + 2);
            end = end == platform::UStringView::npos ? sql.size() : end + 2;
        } else {
            end = i + 1;
        }
        add(kind, i, end);
        i = end;
    }
    return spans;
}

bool isSelect(platform::UStringView sql) {
    for (const SqlSpan& span : scanSql(sql)) {
        if (span.kind == SqlSpanKind::Comment) continue;
        if (span.kind != SqlSpanKind::Code) return false;
        const platform::UStringView code = sql.substr(span.begin, span.end - span.begin);
        const std::size_t start = code.find_first_not_of(u" \t\r\n(");
        if (start == platform::UStringView::npos) continue;  // only blanks before a comment
        std::size_t end = start;
        while (end < code.size() && isSqlNameChar(code[end])) ++end;
        return platform::sameText(code.substr(start, end - start), u"SELECT");
    }
    return false;
}

}  // namespace data
