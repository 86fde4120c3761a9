// The lexer: turns a batch's text into tokens, keeping each token's text and line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tsql {

enum class TokenKind {
    End,
    Identifier, // a name, keyword, #temp or [quoted] name; `text` holds it without brackets
    Quoted,     // a [bracketed] or "double-quoted" name, never a keyword
    Variable,   // @name or @@name, with its signs
    Integer,
    Decimal,
    Float,
    String,    // 'text' with '' undone
    NString,   // N'text'
    Binary,    // 0x...
    Parameter, // ?
    Symbol,    // operators and punctuation: text holds them ("<=", "(", ...)
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;
    int line = 1;
    std::size_t offset = 0; // of the token's first byte in the batch
};

// A number, text or binary literal.
constexpr bool IsLiteralToken(TokenKind kind)
{
    return kind == TokenKind::Integer || kind == TokenKind::Decimal || kind == TokenKind::Float ||
           kind == TokenKind::String || kind == TokenKind::NString || kind == TokenKind::Binary;
}

// Splits a batch into tokens; raises Error 102 or 105 for an unclosed quote or comment.
std::vector<Token> Tokenize(std::string_view batch);

// Splits a script into batches at lines that hold only GO (any case, blanks around it).
std::vector<std::string> SplitBatches(std::string_view script);

// ASCII upper case, as names are compared.
std::string UpperAscii(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);

} // namespace tsql
