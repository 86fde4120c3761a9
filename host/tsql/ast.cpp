/*
 * Defines Expr's special members here, where Query and Window are complete types.
 */
#include "tsql/ast.h"

namespace tsql::ast {

Expr::Expr() = default;
Expr::~Expr() = default;
Expr::Expr(Expr&&) noexcept = default;
Expr& Expr::operator=(Expr&&) noexcept = default;

} // namespace tsql::ast
