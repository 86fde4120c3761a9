// The names of the family's modules and programs, read once from the system tables and kept for the process.
#pragma once

#include <QString>
#include <cstdint>

namespace core {
class TBinaryTree;
}
namespace data {
class TXQuery;
}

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
// The program's name through a lookup of its own, empty when not found.
QString ProgramAdiBul(int ModulNo, int ProgramNo);
// Direct lookups of the module and program tables, without a cache.
QString GetModulAdi(int ModulNo);
QString GetProgramAdi(int ModulNo, int ProgramNo);
// A user's name, unscrambled; empty for no such user and on any error. A cache keeps names under "Kul" + number.
QString KullaniciAdiBul(core::TBinaryTree* Cache, const QString& UserNo, data::TXQuery& Query);

// The kind of a workflow row's database operation.
enum class TWFDBOpType { wfOpInsert, wfOpUpdate, wfOpNone };
TWFDBOpType StrToWFDBOpType(const QString& S);

// Forgets every name read so far.
void ClearModulProgNames();

} // namespace erp
