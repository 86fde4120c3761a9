/*
 * Text functions that work on copies and leave their input as it was; the list splitters write
 * into a list that the caller passes. The comparisons that ignore case in StrStartsWith,
 * StrEndsWith and the company-name check go through AsciiUpper, so Turkish letters are not folded.
 * SirketKoduGecerliMi only shows the fault that CompanyNameFault finds, and KrediKartNoKontrol
 * puts a program switch in front of the digit check. Nothing here keeps state between calls.
 */
#include "core/text_helpers.h"

#include "core/messages.h"
#include "core/switches.h"
#include "platform/string_list.h"
#include "platform/text_format.h"
#include "platform/variant.h"

#include <QUuid>

namespace core {

namespace {

constexpr Message NameStartsWithDigit{Module::Banka, 771};
constexpr Message NameHasInvalidCharacter{Module::Banka, 772};
constexpr Message NameEmpty{Module::Vorelk, 2579};
constexpr Message NameTooLong{Module::Vorelk, 2580};
constexpr Message NameLetters{Module::Vorelk, 2581};

// Moves only a to z, by 32 codes, whatever the locale; a letter such as ş or ı stays as it is.
QString AsciiUpper(const QString& text)
{
    QString result = text;
    for (QChar& c : result)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    return result;
}

} // namespace

// Pads on the left and does not cut: "7" at width 3 with '0' gives "007", while "1234" comes back
// whole.
QString KarakterDoldur(const QString& S, int Width, QChar Ch)
{
    if (Width <= 0 || S.size() >= Width)
        return S;
    return QString(Width - S.size(), Ch) + S;
}

QString CharReplace(QChar OldChar, QChar NewChar, const QString& S)
{
    QString result = S;
    result.replace(OldChar, NewChar);
    return result;
}

QString RemoveStr(const QString& SubStr, const QString& S)
{
    QString result = S;
    if (!SubStr.isEmpty())
        result.remove(SubStr, Qt::CaseInsensitive);
    return result;
}

// A first character below the blank, such as a tab, counts as missing too and gives Default; a
// blank itself is returned.
QChar IlkKarakter(const QString& S, QChar Default)
{
    if (S.isEmpty() || S.at(0) < QLatin1Char(' '))
        return Default;
    return S.at(0);
}

bool StrStartsWith(const QString& Part, const QString& S, bool IgnoreCase)
{
    return IgnoreCase ? AsciiUpper(S).startsWith(AsciiUpper(Part)) : S.startsWith(Part);
}

bool StrEndsWith(const QString& Part, const QString& S, bool IgnoreCase)
{
    return IgnoreCase ? AsciiUpper(S).endsWith(AsciiUpper(Part)) : S.endsWith(Part);
}

// The marks are three characters each, so the minimum of 6 keeps them from overlapping: "{<->}"
// begins and ends correctly but has only 5 characters.
bool IsBracedList(const QString& S)
{
    return !S.isEmpty() && S.size() >= 6 && StrStartsWith(QStringLiteral("{<-"), S, true) &&
           StrEndsWith(QStringLiteral("->}"), S, true);
}

// Expects a text that IsBracedList accepts, for the marks are cut off unchecked: "{<-a;b->}" has 9
// characters, and the 3 from index 3 on are "a;b". The list's own delimiter settings are
// overwritten.
void BracedListToStrings(const QString& S, platform::TStringList& List)
{
    List.Delimiter = QLatin1Char(';');
    List.StrictDelimiter = true;
    List.SetDelimitedText(S.mid(3, S.size() - 6));
}

void SplitToList(QChar Delimiter, const QString& S, platform::TStringList& List)
{
    List.Clear();
    List.Delimiter = Delimiter;
    List.StrictDelimiter = true;
    List.SetDelimitedText(S);
}

// Takes out the first of each mark and encloses the whole text, not just the part between them:
// "A\r(B)\rC" becomes "(ABC)". A text lacking either mark comes back unchanged.
QString WrapInParens(const QString& S)
{
    const QString open = QStringLiteral("\r(");
    const QString close = QStringLiteral(")\r");
    if (!S.contains(open, Qt::CaseInsensitive) || !S.contains(close, Qt::CaseInsensitive))
        return S;
    QString rest = S;
    rest.remove(rest.indexOf(open, 0, Qt::CaseInsensitive), open.size());
    rest.remove(rest.indexOf(close, 0, Qt::CaseInsensitive), close.size());
    return QLatin1Char('(') + rest + QLatin1Char(')');
}

// Meant for a bare name, since the path separators are replaced as well. Replacement may be empty
// or longer than one character, and it is not itself checked.
QString ReplaceInvalidFileChars(const QString& S, const QString& Replacement)
{
    QString result;
    result.reserve(S.size());
    for (const QChar c : S) {
        if (QStringLiteral(":/*\\?><|&\"").contains(c))
            result += Replacement;
        else
            result += c;
    }
    return result;
}

// Only a backslash counts as the ending: an empty text becomes "\", and one ending in '/' still
// gets a backslash.
QString AddBackslash(const QString& S)
{
    return S.endsWith(QLatin1Char('\\')) ? S : S + QLatin1Char('\\');
}

QString NewGUIDText()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// Null, empty and blank values give 0, while a text that is no whole number, such as "12.5", gives
// -1. A caller cannot tell that -1 from a stored one.
std::int32_t VarToIntDef(const platform::Variant& V)
{
    const QString text = VarToStrDef(V).trimmed();
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : -1;
}

QString VarToStrDef(const platform::Variant& V)
{
    return V.IsNull() ? QString() : V.ToString();
}

platform::Variant VarIfThen(bool Flag, const platform::Variant& A, const platform::Variant& B)
{
    return Flag ? A : B;
}

int PosInAnsi(const QByteArray& S8, const QString& Sub, int Offset)
{
    // Latin-1 maps each byte to one character, so a position in the widened text is also the byte
    // position. With "abcb", "b" and Offset 3 the search starts at index 2, finds index 3 and
    // returns 4.
    const QString wide = QString::fromLatin1(S8);
    const auto found = wide.indexOf(Sub, std::max(0, Offset - 1));
    return found < 0 ? 0 : static_cast<int>(found) + 1;
}

// Width applies to each number, not to the whole text: 5, 12 and 3 at width 2 give "05.12.03".
QString VersionText5(std::uint16_t A, std::uint16_t B, std::uint16_t C, int Width)
{
    const auto padded = [Width](std::uint16_t number) {
        return KarakterDoldur(QString::number(number), Width, QLatin1Char('0'));
    };
    return padded(A) + QLatin1Char('.') + padded(B) + QLatin1Char('.') + padded(C);
}

bool KrediKartNoDogrula(const QString& S)
{
    if (S.size() != 16)
        return false;
    int sum = 0;
    for (int index = 0; index < 16; ++index) {
        const QChar c = S.at(index);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        int value = c.unicode() - '0';
        // In a 16-digit number, every second digit counted from the check digit has an even index
        // here. Subtracting 9 adds up the two digits of a product: 8 doubles to 16, which counts
        // as 7, the same as 1 + 6.
        if (index % 2 == 0) {
            value *= 2;
            if (value > 9)
                value -= 9;
        }
        sum += value;
    }
    return sum % 10 == 0;
}

// With the switch on, whatever text is given passes, even one that is not 16 digits.
bool KrediKartNoKontrol(const QString& S)
{
    return PrgParamBool(Switch::Banka, Switch::KrediKartiKontrolEtme) || KrediKartNoDogrula(S);
}

// The checks run in order and the first fault wins. Trimming and upper-casing affect only the
// local copy, so a caller that stores the name must do both itself.
QString CompanyNameFault(const QString& Name)
{
    const QString name = AsciiUpper(Name.trimmed());
    if (name.isEmpty())
        return MesajGetir(NameEmpty);
    if (name.size() > CompanyNameLength)
        return platform::Format(MesajGetir(NameTooLong), {CompanyNameLength, name, static_cast<int>(name.size())});
    // The empty test above has to come first, since at(0) needs a character. isDigit also knows
    // the digits of other scripts, whereas the loop below accepts only 0 to 9.
    if (name.at(0).isDigit())
        return MesajGetir(NameStartsWithDigit);
    for (const QChar c : name) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool letter = c >= QLatin1Char('A') && c <= QLatin1Char('Z');
        if (!digit && !letter)
            return MesajGetir(NameHasInvalidCharacter) + QStringLiteral(" \"") + c + QStringLiteral("\". ") +
                   MesajGetir(NameLetters);
    }
    return {};
}

bool SirketKoduGecerliMi(const QString& Name)
{
    const QString fault = CompanyNameFault(Name);
    if (fault.isEmpty())
        return true;
    ShowVorelkMesaj(fault, MessageKind::Error);
    return false;
}

} // namespace core
