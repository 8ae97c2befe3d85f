#include "platform/data/SingleTable.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "platform/data/SqlScanner.h"

namespace data {
namespace {

enum class TokenKind { Word, QuotedName, Literal, Symbol };

struct Token {
    TokenKind kind;
    std::size_t begin;
    std::size_t end;
    int depth;  // parentheses around the token
};

std::vector<Token> tokenize(platform::UStringView sql) {
    std::vector<Token> tokens;
    int depth = 0;
    for (const SqlSpan& span : scanSql(sql)) {
        switch (span.kind) {
            case SqlSpanKind::Comment:
                continue;
            case SqlSpanKind::Literal:
                tokens.push_back({TokenKind::Literal, span.begin, span.end, depth});
                continue;
            case SqlSpanKind::QuotedIdentifier:
                tokens.push_back({TokenKind::QuotedName, span.begin, span.end, depth});
                continue;
            case SqlSpanKind::Code:
                break;
        }
        for (std::size_t i = span.begin; i < span.end;) {
            const char16_t c = sql[i];
            if (c <= u' ') {
                ++i;
            } else if (isSqlNameChar(c)) {
                std::size_t end = i;
                while (end < span.end && isSqlNameChar(sql[end])) ++end;
                tokens.push_back({TokenKind::Word, i, end, depth});
                i = end;
            } else {
                if (c == u')') --depth;
                tokens.push_back({TokenKind::Symbol, i, i + 1, depth});
                if (c == u'(') ++depth;
                ++i;
            }
        }
    }
    return tokens;
}

}  // namespace

std::optional<platform::UString> singleTableOf(platform::UStringView select) {
    const std::vector<Token> tokens = tokenize(select);
    const auto text = [&](const Token& t) { return select.substr(t.begin, t.end - t.begin); };
    const auto isWord = [&](std::size_t i, std::initializer_list<platform::UStringView> words) {
        return i < tokens.size() && tokens[i].kind == TokenKind::Word &&
               std::any_of(words.begin(), words.end(),
                           [&](platform::UStringView w) { return platform::sameText(text(tokens[i]), w); });
    };
    const auto isSymbol = [&](std::size_t i, char16_t c) {
        return i < tokens.size() && tokens[i].kind == TokenKind::Symbol && select[tokens[i].begin] == c;
    };
    // What may follow the table (and its alias) in a statement that reads only that table.
    const std::initializer_list<platform::UStringView> clauses = {u"WHERE",  u"ORDER", u"GROUP", u"HAVING", u"LIMIT",
                                                                  u"OFFSET", u"FETCH", u"FOR",   u"WINDOW"};
    const std::initializer_list<platform::UStringView> joins = {u"JOIN",  u"INNER", u"LEFT",    u"RIGHT", u"FULL",
                                                                u"CROSS", u"OUTER", u"NATURAL", u"APPLY"};
    const auto isName = [&](std::size_t i) {
        return i < tokens.size() && (tokens[i].kind == TokenKind::QuotedName ||
                                     (tokens[i].kind == TokenKind::Word && !isWord(i, clauses) && !isWord(i, joins) &&
                                      !isWord(i, {u"AS", u"UNION", u"INTERSECT", u"EXCEPT"})));
    };

    if (!isWord(0, {u"SELECT"})) return std::nullopt;
    std::optional<std::size_t> from;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].depth != 0) continue;
        if (isWord(i, {u"UNION", u"INTERSECT", u"EXCEPT"})) return std::nullopt;
        if (!from && isWord(i, {u"FROM"})) from = i;
    }
    if (!from) return std::nullopt;

    std::size_t i = *from + 1;
    if (!isName(i)) return std::nullopt;
    const std::size_t first = i;
    while (isSymbol(i + 1, u'.') && isName(i + 2)) i += 2;  // schema.table, server.schema.table
    const std::size_t last = i++;

    if (isWord(i, {u"AS"})) {
        if (!isName(i + 1)) return std::nullopt;
        i += 2;
    } else if (isName(i)) {
        ++i;  // an alias
    }
    const bool ends = i >= tokens.size() || isSymbol(i, u';') || (tokens[i].depth == 0 && isWord(i, clauses));
    if (!ends) return std::nullopt;
    return platform::UString(select.substr(tokens[first].begin, tokens[last].end - tokens[first].begin));
}

}  // namespace data
