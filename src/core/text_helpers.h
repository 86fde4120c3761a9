// Padding, replacing and list texts, the card-number and company-code checks, and variant texts.
#pragma once

#include <QString>
#include <cstdint>

namespace platform {
class TStringList;
class Variant;
} // namespace platform

namespace core {

QString KarakterDoldur(const QString& S, int Width, QChar Ch);
QString CharReplace(QChar OldChar, QChar NewChar, const QString& S);
// S without any occurrence of SubStr, letter case ignored.
QString RemoveStr(const QString& SubStr, const QString& S);
QChar IlkKarakter(const QString& S, QChar Default);
bool StrStartsWith(const QString& Part, const QString& S, bool IgnoreCase);
bool StrEndsWith(const QString& Part, const QString& S, bool IgnoreCase);
// Begins with "{<-" and ends with "->}".
bool IsBracedList(const QString& S);
void BracedListToStrings(const QString& S, platform::TStringList& List);
void SplitToList(QChar Delimiter, const QString& S, platform::TStringList& List);
QString WrapInParens(const QString& S);
QString ReplaceInvalidFileChars(const QString& S, const QString& Replacement);
QString AddBackslash(const QString& S);
QString NewGUIDText();
std::int32_t VarToIntDef(const platform::Variant& V);
QString VarToStrDef(const platform::Variant& V);
platform::Variant VarIfThen(bool Flag, const platform::Variant& A, const platform::Variant& B);
// The 1-based position of Sub in the widened S8 from Offset on; 0 when absent.
int PosInAnsi(const QByteArray& S8, const QString& Sub, int Offset);
QString VersionText5(std::uint16_t A, std::uint16_t B, std::uint16_t C, int Width);
// The Luhn check of a 16-digit card number.
bool KrediKartNoDogrula(const QString& S);
bool KrediKartNoKontrol(const QString& S);
// Whether a name may be a new company database; tells the user why not.
bool SirketKoduGecerliMi(const QString& Name);
// The one rule of a company name, wherever one is given: letter case does not count (the name is upper-cased by
// ASCII rules), at most CompanyNameLength characters, the letters A to Z and digits, not a digit first. Why Name
// breaks it, in the user's words; empty when it does not.
constexpr int CompanyNameLength = 30;
QString CompanyNameFault(const QString& Name);

} // namespace core
