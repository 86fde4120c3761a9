/*
 * Opens the bank-account lookup, works out the next reference number of the bank log and builds a
 * condition on YEDEK3. Numbering runs through SonrakiReferansNo: HarfOneki gives the prefix, two
 * text bounds enclose that prefix's numbers, the query reads the largest reference between them
 * and HesapNoArttir adds one. It only reads the log; storing the new reference is left to the
 * caller.
 */
#include "ledger/bank_references.h"

#include "core/bridges.h"
#include "core/family_entries.h"
#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/sql_dialect.h"
#include "core/text_helpers.h"
#include "data/query.h"
#include "platform/exceptions.h"

namespace ledger {

using core::Message;
using core::Module;

namespace {

constexpr Message AccountLookupCaption{Module::Banka, 201};
constexpr Message AccountLookupTitle{Module::Banka, 202};
constexpr Message BankNameTitle{Module::Banka, 131};
constexpr Message BranchNameTitle{Module::Banka, 161};
constexpr Message AccountNumberTitle{Module::Banka, 198};
constexpr Message IbanTitle{Module::Vorelk, 4390};
constexpr Message ReferenceTooLong{Module::Banka, 776};
constexpr Message ReferenceTooLong2{Module::Banka, 777};
constexpr int CodeLength = 20;
constexpr int TextColumn = 1;

const QString AccountView = QStringLiteral("BNKHESSABITOTR");

// Accepts ASCII digits only; QChar::isDigit would also take the decimal digits of other scripts.
bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

void BankaHesapRehberi(const QString& Kisit, bool Flag)
{
    const QString unlocked = QStringLiteral("(") + AccountView + QStringLiteral(".KILIT <> 'E')");
    // The caller's condition gets its own parentheses, so an OR inside it cannot bypass the lock
    // condition.
    const QString restriction =
        Kisit.trimmed().isEmpty() ? unlocked : QStringLiteral("(") + Kisit + QStringLiteral(") AND ") + unlocked;
    const auto column = [](const char* name, Message title) {
        return core::LookupColumn{QLatin1String(name), core::MesajGetir(title), TextColumn};
    };
    core::ShowRehber(AccountView, {QStringLiteral("VrnHesKodu"), core::MesajGetir(AccountLookupTitle), TextColumn},
                     {column("VrnBankaIsmi", BankNameTitle), column("VrnSubeIsmi", BranchNameTitle),
                      column("BankaHesNo", AccountNumberTitle), column("IBANNo", IbanTitle)},
                     core::MesajGetir(AccountLookupCaption), restriction, 1, {QStringLiteral("DurumAcik")}, Flag);
}

QString HesapNoArttir(const QString& Code)
{
    // Walks back from the end to where the trailing digits begin: "AB0099" gives 2, so "AB" is
    // kept and "0099" is counted up.
    int start = static_cast<int>(Code.size());
    while (start > 0 && IsDigit(Code.at(start - 1)))
        --start;
    if (start == Code.size())
        return Code;
    const QString digits = Code.mid(start);
    const double next = core::VrnStrToFloat(digits) + 1;
    // Format 'f' with no decimals keeps large numbers out of exponent notation. The zeros lost in
    // the conversion are then filled in again: "0099" becomes 100, then "0100". A number that
    // outgrows its width lengthens the code, "A99" to "A100", up to the cut at CodeLength.
    const QString number = QString::number(next, 'f', 0);
    return (Code.left(start) + core::KarakterDoldur(number, static_cast<int>(digits.size()), QLatin1Char('0')))
        .left(CodeLength);
}

// Stops at the first digit, not at the trailing number: "AB12C3" gives "AB", and a code that
// begins with a digit gives an empty prefix.
QString HarfOneki(const QString& Code)
{
    for (int index = 0; index < Code.size(); ++index)
        if (IsDigit(Code.at(index)))
            return Code.left(index);
    return Code;
}

QString SonrakiReferansNo(const QString& Referans, const QString& VeriTabani)
{
    if (Referans.size() > ReferenceLength)
        throw platform::Exception(core::MesajGetir(ReferenceTooLong) + QString::number(ReferenceLength) +
                                  core::MesajGetir(ReferenceTooLong2));
    const QString prefix = HarfOneki(Referans).left(ReferenceLength);
    // A reference is at most 15 characters, the bounds too.
    const QString low = (prefix + QString(ReferenceLength, QLatin1Char('0'))).left(ReferenceLength);
    // With prefix "AB" the bounds are "AB" followed by thirteen zeros and "AB" followed by
    // thirteen nines; an empty prefix spans fifteen zeros to fifteen nines.
    const QString high = (prefix + QString(ReferenceLength, QLatin1Char('9'))).left(ReferenceLength);
    const QString table =
        VeriTabani.isEmpty() ? QStringLiteral("TblBnkLogTra") : core::CrossDBTableName(VeriTabani, "TblBnkLogTra");
    data::TXQuery query;
    query.RecSQL(QStringLiteral("Select Max(ReferansNo) From %1 Where ReferansNo >= %2 And ReferansNo <= %3")
                     .arg(table, core::Trnk(low), core::Trnk(high)));
    // Max without matching rows yields a null rather than no row, so the empty text is tested as
    // well. Numbering then starts one above the low bound, at "AB0000000000001" for prefix "AB".
    const QString largest = query.Eof() ? QString() : query.Fields(0).AsString();
    if (largest.isEmpty())
        return HesapNoArttir(low);
    return HesapNoArttir(core::KarakterDoldur(largest, ReferenceLength, QLatin1Char('0')));
}

void Yedek3Filtre(bool AndEkle, int Tur, QString& Kosul)
{
    // No restriction is wanted, so Kosul ends up empty whatever it held and whatever AndEkle says.
    if (Tur == 2) {
        Kosul.clear();
        return;
    }
    if (AndEkle)
        Kosul = QStringLiteral(" AND ");
    // Without AndEkle the condition is appended to the text already in Kosul. The column is
    // wrapped because in SQL a null compared with <> 1 is not true, which would drop rows whose
    // YEDEK3 was never filled.
    Kosul += core::DBIsNullExpr(QStringLiteral("YEDEK3"), core::TFieldType::ftInteger) +
             (Tur == 1 ? QStringLiteral(" = 1") : QStringLiteral(" <> 1"));
}

} // namespace ledger
