// Which table the valuations read movements from, and the once-per-process check that the cost table exists.
#pragma once

#include <QChar>
#include <QString>

namespace costing {

// The movement tables: 1 the movements with their cost, 2 the plain movements.
inline constexpr int MovementsWithCost = 1;
inline constexpr int PlainMovements = 2;

// The table of that number and the letter by which the database routines are told of it ('E' or 'H').
QString MovementTableName(int table);
QChar MovementTableLetter(int table);

// Takes the cost table from product version 5.0.10 on, else the plain one; then checks the cost table.
void MaliyetTablosuSec(int& Tablo);
// Raises the stock module's warning 2561 when the cost table is missing; asks the database once per process.
void StharekMaliyetKontrol();
// Forgets the answer, as unloading the module does.
void ResetStharekMaliyetKontrol();

} // namespace costing
