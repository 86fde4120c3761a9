// The parser: turns a batch's tokens into its syntax tree, refusing what it does not know with error 102 or 156.
#pragma once

#include "tsql/ast.h"
#include "tsql/lexer.h"

#include <string_view>
#include <vector>

namespace tsql {

// Parses a whole batch. Raises Error (102, 156, 191 for nesting too deep, 105/113 from the lexer) with the line
// in its text; on error nothing of the batch is returned.
ast::Batch Parse(std::string_view batch);
// The same, of the batch's tokens as Tokenize gives them, with each literal numbered by its place among the
// literal tokens (ast::Expr::slot).
ast::Batch Parse(std::string_view batch, std::vector<Token> tokens);

// Parses one expression, as held in the catalogue for a default or a computed column.
ast::ExprPtr ParseExpression(std::string_view text);

} // namespace tsql
