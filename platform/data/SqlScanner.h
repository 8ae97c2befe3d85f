// Splits SQL text into code, quoted text and comments, so that the parameter and table finders look only at code:
// a ":name" inside a string literal or a comment is text, not a parameter.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/Text.h"

namespace data {

enum class SqlSpanKind {
    Code,
    Literal,           // 'text', with '' for a quote inside
    QuotedIdentifier,  // "name", [name] or `name`
    Comment,           // -- to the end of the line, or /* ... */
};

struct SqlSpan {
    SqlSpanKind kind;
    std::size_t begin;
    std::size_t end;  // one past the last character
};

// Consecutive spans covering all of `sql`. An unterminated quote or comment runs to the end of the text; the
// database will report it.
std::vector<SqlSpan> scanSql(platform::UStringView sql);

// Letters (ASCII and the Latin-1 letters the program's Swedish names use), digits and "_": what a parameter name
// or an unquoted identifier is made of.
bool isSqlNameChar(char16_t c);

// Whether the statement only reads: its first word of code is SELECT. Anything else (a data-changing statement, a
// procedure call, a WITH that may lead into either) counts as writing.
bool isSelect(platform::UStringView sql);

}  // namespace data
