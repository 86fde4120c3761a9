/*
 * Answers from the bank log and the payment plan whether a loan or deposit has been closed, and
 * runs the stored check of an account's movements. The closing checks share one pattern:
 * ClosingRows supplies the table and the conditions, the caller puts its own SELECT in front and
 * may add conditions behind, and Read runs the text. KrediKapandiMi combines the smaller checks
 * into one answer. Nothing is kept between calls, so an answer reflects the database at the moment
 * of asking.
 */
#include "transfer/accounts/bank_loans.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "data/query.h"
#include "data/query_text.h"
#include "data/stored_procedure.h"
#include "erp/record_log.h"

#include <QStringList>

namespace transfer {

namespace {

// The instalment-closing rows of a loan: operation type 7 with the loan's reference in YEDEK15.
constexpr int ClosingOperation = 7;

// Both forms leave BnkLogTra usable as a column prefix, which the conditions in ClosingRows and
// its callers rely on.
QString LogTable(bool Onekli)
{
    return Onekli ? QStringLiteral(" TBLBNKLOGTRA \n BnkLogTra") : QStringLiteral(" BnkLogTra");
}

// The text starts with a space, to follow a bare "From", and ends inside the WHERE clause, so that
// callers can append "And" conditions or a GROUP BY.
QString ClosingRows(const QString& RefNo, const QString& HesKodu, bool Onekli)
{
    return LogTable(Onekli) + QStringLiteral(" Where BnkLogTra.VrnHesKodu=") + core::Trnk(HesKodu) +
           QStringLiteral("\nAnd BnkLogTra.IslemTipi=") + QString::number(ClosingOperation) +
           QStringLiteral("\nAnd BnkLogTra.Yedek15=") + core::Trnk(RefNo);
}

// Callers take the result as "a row was found".
bool Read(data::TXQuery& query, const QString& sql)
{
    return query.RecSQL(data::SQLWithNoLock(sql));
}

// Without a session, or with Log_Tutulacak() other than 'E', nothing is written and the caller
// goes on.
void Log(const QString& text)
{
    const auto* session = core::CurrentSession();
    if (session && session->Log_Tutulacak() == QLatin1Char('E'))
        erp::OperationLog(QStringLiteral("BANKA"), text);
}

} // namespace

bool KapanisVarMi(const QString& RefNo, const QString& HesKodu)
{
    data::TXQuery query;
    return Read(query, QStringLiteral("Select * From") + ClosingRows(RefNo, HesKodu, false));
}

// The result is the highest closed instalment number, not a count of rows: closed instalments 1, 2
// and 5 give 5. Rows with TAKSIT 0 or with a TersReferansNo are left out.
int KapananTaksitSayisi(const QString& RefNo, const QString& HesKodu, bool Onekli)
{
    data::TXQuery query;
    if (!Read(query, QStringLiteral("Select Max(TAKSIT) KapananTaksitSay From") + ClosingRows(RefNo, HesKodu, Onekli) +
                         QStringLiteral("\nAnd BnkLogTra.Taksit<>0\n And BnkLogTra.TersReferansNo Is Null")))
        return 0;
    return static_cast<int>(query.FieldByName(QStringLiteral("KapananTaksitSay")).AsInteger());
}

// Needs equality, not "at least": with Sayi 12, a highest closed instalment of 11 or 13 both
// answer false.
bool TaksitlerKapandiMi(const QString& RefNo, const QString& HesKodu, std::uint8_t Sayi, bool Onekli)
{
    return static_cast<std::uint8_t>(KapananTaksitSayisi(RefNo, HesKodu, Onekli)) == Sayi;
}

// Looks at the largest closing payment, in local money when DOVIZTIPI is below 1 and in foreign
// money otherwise. The doubles are compared exactly, with no tolerance.
bool EnBuyukOdemeEsitMi(const QString& RefNo, const QString& HesKodu, bool Onekli, double Tutar)
{
    data::TXQuery query;
    if (!Read(query, QStringLiteral("Select MAX(TUTAR) MAXTUTAR, MAX(DOVIZTUTAR) MAXDOVTUTAR, DOVIZTIPI From") +
                         ClosingRows(RefNo, HesKodu, Onekli) + QStringLiteral("\nGROUP BY DOVIZTIPI")))
        return false;
    if (query.FieldByName(QStringLiteral("DOVIZTIPI")).AsInteger() < 1)
        return query.FieldByName(QStringLiteral("MAXTUTAR")).AsFloat() == Tutar;
    return query.FieldByName(QStringLiteral("MAXDOVTUTAR")).AsFloat() == Tutar;
}

QString TaksitListesi(int Ilk, int Son)
{
    // An empty list would leave "In ()", which is not valid SQL, so a lone 0 stands in its place.
    if (Ilk > Son)
        return QStringLiteral("0");
    QStringList numbers;
    for (int number = Ilk; number <= Son; ++number)
        numbers << QString::number(number);
    return numbers.join(QLatin1Char(','));
}

// Counts rows, not distinct numbers. For Ilk 10 and Son 12 the list is 10,11,12 and three rows are
// needed; a second row for instalment 11 makes four and the answer false.
bool AnaparaTaksitleriTamMi(const QString& RefNo, const QString& HesKodu, int Ilk, bool Onekli, int Son)
{
    data::TXQuery query;
    if (!Read(query, QStringLiteral("Select Count(*) AnaparaTaksitSayisi From") + ClosingRows(RefNo, HesKodu, Onekli) +
                         QStringLiteral("\nAnd BnkLogTra.Taksit In (") + TaksitListesi(Ilk, Son) + QStringLiteral(")")))
        return false;
    return query.FieldByName(QStringLiteral("AnaparaTaksitSayisi")).AsInteger() == Son - Ilk + 1;
}

// The instalment check comes first, and the second query runs only if it holds. HangiTaksit 0 asks
// whether the largest payment equals Tutar; any other value asks for a closing row for the
// instalments from HangiTaksit to Sayi.
bool KrediKapandiMi(const QString& RefNo, const QString& HesKodu, std::uint8_t Sayi, bool Onekli,
                    std::uint8_t HangiTaksit, double Tutar)
{
    if (HangiTaksit == 0)
        return TaksitlerKapandiMi(RefNo, HesKodu, Sayi, Onekli) && EnBuyukOdemeEsitMi(RefNo, HesKodu, Onekli, Tutar);
    return TaksitlerKapandiMi(RefNo, HesKodu, Sayi, Onekli) &&
           AnaparaTaksitleriTamMi(RefNo, HesKodu, HangiTaksit, Onekli, Sayi);
}

// Gives the highest SIRANO of the plan, which the open-items transfer uses as the instalment count
// of a loan that has a plan.
int OdePlanSonSiraNo(const QString& RefNo, const QString& HesKodu)
{
    data::TXQuery query;
    query.RecSQL(QStringLiteral("SELECT MAX(SIRANO) FROM tblBNKODEPLAN ") + data::NoLockHint() +
                 QStringLiteral(" WHERE HESACREFERANSNO =") + core::Trnk(RefNo) + QStringLiteral(" AND VRNHESKODU = ") +
                 core::Trnk(HesKodu));
    return query.Eof() ? 0 : static_cast<int>(query.Fields(0).AsInteger());
}

void BnkHestraKontrol(const QString& HesKodu, const QString& VeriTabani)
{
    data::TZQKCall call;
    call.StoredProcName = QStringLiteral("Zqk_BnkHestra_Kontrol");
    call.XQuery().SetLog(false);
    // The name and the flag are changed together; with an empty VeriTabani the call keeps its
    // default database.
    if (!VeriTabani.isEmpty()) {
        call.DatabaseName = VeriTabani;
        call.DefaultDataBase = false;
    }
    call.SetParams(0, QStringLiteral("$") + HesKodu);
    Log(QStringLiteral("Banka Hareket Kontrolü Başladı.Banka Hes.Kodu: ") + HesKodu);
    // The closing log line is written after the run returns, so a run that throws leaves a start
    // line without an end line.
    call.Run();
    Log(QStringLiteral("Banka Hareket Kontrolü Bitti.Banka Hes.Kodu: ") + HesKodu);
}

} // namespace transfer
