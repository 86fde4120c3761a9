#include "tsql/lexer.h"

#include "tsql/error.h"

#include <cctype>

namespace tsql {

namespace {

bool IsNameStart(unsigned char c)
{
    return std::isalpha(c) || c == '_' || c == '#' || c >= 0x80;
}

bool IsNamePart(unsigned char c)
{
    return std::isalnum(c) || c == '_' || c == '#' || c == '@' || c == '$' || c >= 0x80;
}

} // namespace

std::string UpperAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return out;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

std::vector<Token> Tokenize(std::string_view s)
{
    std::vector<Token> tokens;
    tokens.reserve(s.size() / 4 + 4);
    std::size_t i = 0;
    int line = 1;
    auto add = [&](TokenKind kind, std::string text, std::size_t start) {
        tokens.push_back(Token{kind, std::move(text), line, start});
    };
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == '\n') {
            ++line;
            ++i;
            continue;
        }
        if (std::isspace(c)) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
            while (i < s.size() && s[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
            // Block comments nest.
            int depth = 0;
            do {
                if (s[i] == '/' && i + 1 < s.size() && s[i + 1] == '*') {
                    ++depth;
                    i += 2;
                } else if (s[i] == '*' && i + 1 < s.size() && s[i + 1] == '/') {
                    --depth;
                    i += 2;
                } else {
                    if (s[i] == '\n')
                        ++line;
                    ++i;
                }
            } while (depth > 0 && i < s.size());
            if (depth > 0)
                throw Error(113, "Missing end comment mark '*/'.");
            continue;
        }
        if (c == '\'' || ((c == 'N' || c == 'n') && i + 1 < s.size() && s[i + 1] == '\'')) {
            const bool national = c != '\'';
            i += national ? 2 : 1;
            std::string text;
            for (;;) {
                if (i >= s.size())
                    throw Error(105, "Unclosed quotation mark after the character string '" + text + "'.");
                if (s[i] == '\'') {
                    if (i + 1 < s.size() && s[i + 1] == '\'') {
                        text += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (s[i] == '\n')
                    ++line;
                text += s[i++];
            }
            add(national ? TokenKind::NString : TokenKind::String, std::move(text), start);
            continue;
        }
        if (c == '[' || c == '"') {
            const char close = c == '[' ? ']' : '"';
            ++i;
            std::string text;
            for (;;) {
                if (i >= s.size())
                    throw Error(105, "Unclosed quotation mark before the name '" + text + "'.");
                if (s[i] == close) {
                    if (i + 1 < s.size() && s[i + 1] == close) {
                        text += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += s[i++];
            }
            add(TokenKind::Quoted, std::move(text), start);
            continue;
        }
        if (c == '0' && i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
            i += 2;
            while (i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i])))
                ++i;
            add(TokenKind::Binary, std::string(s.substr(start + 2, i - start - 2)), start);
            continue;
        }
        if (std::isdigit(c) || (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
            TokenKind kind = TokenKind::Integer;
            while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
                ++i;
            if (i < s.size() && s[i] == '.') {
                kind = TokenKind::Decimal;
                ++i;
                while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
                    ++i;
            }
            if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
                std::size_t j = i + 1;
                if (j < s.size() && (s[j] == '+' || s[j] == '-'))
                    ++j;
                if (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
                    kind = TokenKind::Float;
                    i = j;
                    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])))
                        ++i;
                }
            }
            add(kind, std::string(s.substr(start, i - start)), start);
            continue;
        }
        if (c == '@') {
            ++i;
            if (i < s.size() && s[i] == '@')
                ++i;
            while (i < s.size() && IsNamePart(static_cast<unsigned char>(s[i])))
                ++i;
            add(TokenKind::Variable, UpperAscii(s.substr(start, i - start)), start);
            continue;
        }
        if (IsNameStart(c)) {
            while (i < s.size() && IsNamePart(static_cast<unsigned char>(s[i])))
                ++i;
            add(TokenKind::Identifier, std::string(s.substr(start, i - start)), start);
            continue;
        }
        if (c == '?') {
            ++i;
            add(TokenKind::Parameter, "?", start);
            continue;
        }
        static const char* const pairs[] = {"<=", ">=", "<>", "!=", "!<", "!>", "+=", "-=", "*=", "/=", "::"};
        bool matched = false;
        for (const char* pair : pairs) {
            if (s.substr(i, 2) == pair) {
                add(TokenKind::Symbol, pair, start);
                i += 2;
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        static const std::string_view singles = "(),.;=<>+-*/%&|^~!:";
        if (singles.find(static_cast<char>(c)) != std::string_view::npos) {
            add(TokenKind::Symbol, std::string(1, static_cast<char>(c)), start);
            ++i;
            continue;
        }
        throw Error(msg::SyntaxError, "Incorrect syntax near '" + std::string(1, static_cast<char>(c)) + "' on line " +
                                          std::to_string(line) + ".");
    }
    tokens.push_back(Token{TokenKind::End, "", line, s.size()});
    return tokens;
}

std::vector<std::string> SplitBatches(std::string_view script)
{
    std::vector<std::string> batches;
    std::string current;
    bool any = false;
    std::size_t at = 0;
    while (at <= script.size()) {
        std::size_t end = script.find('\n', at);
        if (end == std::string_view::npos)
            end = script.size();
        std::string_view line = script.substr(at, end - at);
        std::string_view trimmed = line;
        while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.front())))
            trimmed.remove_prefix(1);
        while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back())))
            trimmed.remove_suffix(1);
        if (EqualsNoCase(trimmed, "GO")) {
            if (any)
                batches.push_back(std::move(current));
            current.clear();
            any = false;
        } else {
            current.append(line);
            current += '\n';
            if (!trimmed.empty())
                any = true;
        }
        if (end == script.size())
            break;
        at = end + 1;
    }
    if (any)
        batches.push_back(std::move(current));
    return batches;
}

} // namespace tsql
