// The names of the family's modules and programs, read once from the system tables and kept for the process.
#pragma once

#include <QString>
#include <cstdint>

namespace erp {

// The user-management module whose message table names the modules and programs of the product line.
int GetKulMdlNo();
int KullaniciModulNo();
// The number of the message that names a module; -1 when the module is unknown.
int ModulFindIt(int Module);
// The name of a program; empty when unknown.
QString ProgFindIt(int Module, int Program);
// "Modül: name (n)" and "Program: name (n)" on two lines, from common messages 537 and 557.
QString GetModulPrgramNameStr(int Modul, int Prog);
// Forgets every name read so far.
void ClearModulProgNames();

} // namespace erp
