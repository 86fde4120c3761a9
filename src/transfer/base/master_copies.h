// Copies of the master records a target company lacks: customers, stocks, stock accounting details, the chart
// of accounts, projects and accounting references, each as set statements run on the server.
#pragma once

#include "transfer/base/target_company.h"

#include <QString>

namespace transfer {

// Source and Target are database prefixes to which a table name is appended. The caller switches the target's
// triggers where needed; database errors reach the caller.
void CariSabitAktar(const QString& Source, const QString& Target, const Progress& MemoYaz);
// With FiyatGuncelle the prices of the target's existing cards are set from the source's cards of the same
// code, redenominated as new cards are.
void StokSabitAktar(const QString& Source, const QString& Target, bool FiyatGuncelle, short SatisYuvarlama,
                    short AlisYuvarlama, const Progress& MemoYaz);
void StokMuhDetayAktar(const QString& Source, const QString& Target, const Progress& MemoYaz);
void MuhPlanAktar(const QString& Source, const QString& Target, const Progress& MemoYaz);
void ProjeAktar(const QString& Source, const QString& Target, const Progress& MemoYaz);
void MuhRefAktar(const QString& Source, const QString& Target, const Progress& MemoYaz);

} // namespace transfer
