/*
 * Answers yes-or-no questions about electronic documents, most of them by looking for a row in the
 * database. The record checks first rule out the document kinds they do not cover, then look the
 * document up by kind and number, and by customer code where the table is searched that way; one
 * row found means yes. The registration check weighs a document date against dates kept for the
 * customer and for the company itself, while the export waybill check reads only fields of the
 * document in memory. Nothing here writes to the database or keeps a result between calls.
 */
#include "documents/lines/e_documents.h"

#include "core/profiler.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "data/query_text.h"
#include "erp/erp_session.h"

namespace documents {

namespace {

// Only the presence of a first row counts, so several matching rows answer the same as one.
bool Found(const QString& sql)
{
    data::TXQuery query;
    query.RecSQL(sql);
    return !query.Eof();
}

// The SQL templates put no quotes around their placeholders, so a kind code has to pass through
// core::Trnk before it goes into one.
QString Kod(TAltFat kind)
{
    return core::Trnk(QString(AltFatKodu(kind)));
}

bool EFaturaRow(const QString& no, const QString& cari, TAltFat kind)
{
    return Found(core::Sql(R"(
        Select FATIRS_NO from EFatura {nolock}
        where Ftirsip = {kind} and cari_kodu = {customer} and fatirs_no = {number})",
                           {{"nolock", data::NoLockHint()},
                            {"kind", Kod(kind)},
                            {"customer", core::Trnk(cari)},
                            {"number", core::Trnk(no)}}));
}

// Also false when there is no current session; the caller then builds the join meant for the other
// servers.
bool OnOracle()
{
    const core::TBasisClass* session = core::CurrentSession();
    return session && session->DataBaseType() == core::TDataBaseType::dtOracle;
}

} // namespace

bool IsEfaturaRecord(const QString& No, const QString& Cari, TAltFat Kind, const QString& IkinciCari)
{
    // Other kinds are turned away before any query runs, so a caller may ask about any document.
    if (Kind != TAltFat::afSFat && Kind != TAltFat::afAFat && Kind != TAltFat::afSIrs && Kind != TAltFat::afSProforma)
        return false;
    const core::TProfiledSection timed(QStringLiteral("Fatura.IsEfaturaRecord"));
    if (EFaturaRow(No, Cari, Kind))
        return true;
    // The second code costs a query only when it is given and the first one found nothing.
    return !IkinciCari.isEmpty() && EFaturaRow(No, IkinciCari, Kind);
}

bool IsEIrsaliyeRecord(const QString& No, const QString& Cari, TAltFat Kind)
{
    if (Kind != TAltFat::afSIrs && Kind != TAltFat::afDepo && Kind != TAltFat::afAmbarC)
        return false;
    const core::TProfiledSection timed(QStringLiteral("Fatura.IsEIrsaliyeRecord"));
    return EFaturaRow(No, Cari, Kind);
}

bool IsEArsivRecord(const QString& No, TAltFat Kind)
{
    if (Kind != TAltFat::afSFat)
        return false;
    const core::TProfiledSection timed(QStringLiteral("Fatura.IsEArsivRecord"));
    // Unlike the e-invoice lookup this one has no customer condition: kind and number alone
    // decide.
    return Found(core::Sql(R"(
        Select FATIRS_NO from EARSIV {nolock}
        where Ftirsip = {kind} and fatirs_no = {number})",
                           {{"nolock", data::NoLockHint()}, {"kind", Kod(Kind)}, {"number", core::Trnk(No)}}));
}

bool EFatYanitDurumVar(const QString& No, const QString& Cari, TAltFat Kind)
{
    if (Kind != TAltFat::afSFat && Kind != TAltFat::afSIrs && Kind != TAltFat::afSProforma)
        return false;
    // The answer points to its invoice by UUID, so the inner select turns kind, customer and
    // number into that key. Without an e-invoice row it yields null, which equals nothing, and the
    // result is false.
    return Found(core::Sql(R"(
        SELECT DURUM FROM EFATYANIT {nolock}
        WHERE REFZARFID = (SELECT UUID FROM TBLEFATURA {nolock}
                           WHERE FTIRSIP = {kind} AND CARI_KODU = {customer} AND FATIRS_NO = {number})
        AND DURUM = 1)",
                           {{"nolock", data::NoLockHint()},
                            {"kind", Kod(Kind)},
                            {"customer", core::Trnk(Cari)},
                            {"number", core::Trnk(No)}}));
}

// The later of two dates decides: the customer's registration and the company's own. With the
// customer on day 10 and the company on day 15, a document of day 12 gives false and one of day 15
// gives true. A customer without a registry row gives false at once.
bool EFatCariTarihKontrol(const QString& Cari, platform::TDateTime Tarih)
{
    data::TXQuery query;
    query.RecSQL(core::Sql("Select VRNCARI, EFATTARIH From EFATCARIEKR {nolock} Where VRNCARI = {customer}",
                           {{"nolock", data::NoLockHint()}, {"customer", core::Trnk(Cari)}}));
    if (query.Eof())
        return false;
    platform::TDateTime registered = query.FieldByName(QStringLiteral("EFATTARIH")).AsDateTime();

    const auto* session = dynamic_cast<const erp::TG_VClass*>(core::CurrentG_V());
    // Both variants leave one bracket of the ON clause open; the template below closes it after
    // the branch and unit conditions. Keep the brackets balanced across both places when changing
    // either. The inner pair also keeps the OR from swallowing those conditions.
    const QString join = OnOracle()
                             ? QStringLiteral("INNER JOIN  TBLSUBELER ON ((NVL(EFATCARIEKR.EFATVERGI,'') = "
                                              "NVL(TBLSUBELER.VNO,TBLSUBELER.TCNO))")
                             : QStringLiteral("INNER JOIN  TBLSUBELER ON ((TBLSUBELER.VNO = EFATCARIEKR.EFATVERGI "
                                              "OR TBLSUBELER.TCNO = EFATCARIEKR.EFATVERGI )");
    query.RecSQL(core::Sql(R"(
        SELECT MAX(EFATTARIH) EFATTARIH FROM EFATCARIEKR {nolock}
        {join} AND TBLSUBELER.SUBE_KODU = {branch} AND TBLSUBELER.ISLETME_KODU = {unit}))",
                           {{"nolock", data::NoLockHint()},
                            {"join", join},
                            {"branch", QString::number(session ? session->Vorelk_Sube() : 0)},
                            {"unit", QString::number(session ? session->Isletme_Kodu() : 0)}}));
    // MAX without GROUP BY returns a row even when nothing matches, so the null test is what
    // detects a company without a registration date.
    if (!query.Eof() && !query.Fields(0).IsNull()) {
        const platform::TDateTime own = query.Fields(0).AsDateTime();
        if (own > registered)
            registered = own;
    }
    return Tarih >= registered;
}

bool EIhracatIrsaliyesiMi(const TGnlFat& Fat)
{
    // Registered-export and exchange-difference types do not count, even on an export waybill with
    // the e-invoice export switch on.
    return Fat.AltFat() == TAltFat::afSIrs && Fat.Prm.EFATIHRACAT && Fat.Ust.Tipi == TFatTip::ftIhracat &&
           Fat.Ust.Exporttype != TIhrIthTip::ftIhrKayit && Fat.Ust.Exporttype != TIhrIthTip::ftIhrKurFarki;
}

QString EFatBirimKodu(const PARAM& Prm)
{
    return Prm.EFATBIRIMKOD;
}

} // namespace documents
