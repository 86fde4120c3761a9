/*
 * Keeps the last used document numbers, derives the GIB number of a document and checks series and
 * numbers against the tables. GibNoOlustur is the entry for a header: an e-waybill keeps its own
 * series, and other documents go through OtoAlisFatNo, which chooses between the e-invoice form,
 * the e-archive form, the plain number and none. Both electronic forms settle the series first and
 * then join it with the year and the end of the number. The parameters in PARAM and the library
 * switches steer most branches. The two functions that store a last number report failure as
 * false, while the lookups and checks let database errors through. Mind the sense of the checks:
 * EFatSeriKontrol gives true for an acceptable series, but the GIB number checks give true when
 * the number is already taken.
 */
#include "documents/lines/document_numbers.h"

#include "core/debug_log.h"
#include "core/field_types.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "data/query_text.h"
#include "documents/lines/e_documents.h"
#include "documents/lines/library_switches.h"
#include "erp/erp_session.h"
#include "platform/db/driver.h"
#include "platform/exceptions.h"
#include "platform/string_list.h"

namespace documents {

namespace {

// The sub-type that tells the ambar-out document from the depot transfer, both of kind '8'.
const QString AmbarCikisAltTip = QStringLiteral("X");
// The series a GIB number takes when the document's own is not registered.
const QString GibSeri = QStringLiteral("GIB");
// C_YEDEK1 of an e-archive series.
const QString EArsivSerisi = QStringLiteral("A");
// The length of a GIB number's series and of its sequence part.
constexpr int SeriUzunlugu = 3;
// With three characters of series and four of year this makes a full number of 16 characters.
constexpr int SiraUzunlugu = 9;

// The result has already been through Trnk, so callers place it in SQL text as it is. Bound
// parameters take AltFatKodu directly instead.
QString Kod(TAltFat Kind)
{
    return core::Trnk(QString(AltFatKodu(Kind)));
}

bool OnOracle()
{
    const auto* session = core::CurrentSession();
    return session && session->DataBaseType() == core::TDataBaseType::dtOracle;
}

// The value of Name among default values ("NAME=value"); empty when none is given.
QString DefaultOf(const QStringList& defaults, const QString& name)
{
    // Name must be given in upper case, since only the line's side is converted. The value is
    // everything after the first '=', blanks included, so "SUBE_KODU = 3" gives " 3"; BranchValue
    // trims it.
    for (const QString& line : defaults) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals > 0 && data::AsciiUpper(line.left(equals).trimmed()) == name)
            return line.mid(equals + 1);
    }
    return {};
}

// The branch an inserted last-number row gets: the query's default value, else the session's, else the
// session's own branch.
long long BranchValue(const data::TXQuery& query)
{
    const QString name = QStringLiteral("SUBE_KODU");
    QString value = DefaultOf(query.DefaultDBValues, name).trimmed();
    if (value.isEmpty()) {
        if (const auto* session = core::CurrentSession())
            value = session->DefaultDBValues().Values(name).trimmed();
    }
    // A default that is missing or not a whole number falls through to the session's own branch,
    // and to 0 without a session.
    bool number = false;
    const long long branch = value.toLongLong(&number);
    if (number)
        return branch;
    const auto* session = erp::CurrentGV();
    return session ? session->Vorelk_Sube() : 0;
}

platform::db::Parameter TextParameter(const QString& value)
{
    // A null string is bound as an unset value, an empty but non-null one as text. FatuNoKaydet
    // depends on this: it looks for a missing series with SERI IS NULL, so the row must be
    // inserted with null to be found next time.
    return {value.isNull() ? platform::Variant() : platform::Variant(value), platform::db::ColumnType::VarChar};
}

QString FourDigitYear(platform::TDateTime date)
{
    return QStringLiteral("%1").arg(date.Year(), 4, 10, QLatin1Char('0'));
}

// The GIB number of a series: the series, the year and the last nine characters of the number.
QString GibNo(const QString& Seri, const QString& Numara, platform::TDateTime Tarih)
{
    // Number "FTR000000000123" in series "FTR" dated 2024 becomes "FTR2024000000123". A number
    // shorter than nine characters is taken whole and not padded, so the result is then shorter
    // than 16.
    return data::AsciiUpper(Seri + FourDigitYear(Tarih) + Numara.right(SiraUzunlugu));
}

bool Found(const QString& sql)
{
    data::TXQuery query;
    query.RecSQL(sql);
    return !query.Eof();
}

} // namespace

bool FatuNoKaydet(QChar Seri, bool SeriKullan, TAltFat Kind, const QString& Numara)
{
    try {
        // On the session's own connection, so that the number is part of the save's open transaction: a second
        // connection of the thread would wait for it.
        data::TXQuery query;
        // Only the capitals A to Z count as a series; with another character the number is kept in
        // the row without a series.
        const bool withSeries = SeriKullan && Seri >= QLatin1Char('A') && Seri <= QLatin1Char('Z');
        const QString series = withSeries ? QString(Seri) : QString();
        // The local depot owns the depot transfer's row, so that it never overwrites the ambar-out's.
        const QString subType = Kind == TAltFat::afAmbarC ? AmbarCikisAltTip : QString();
        // The same condition serves the SELECT and the UPDATE, so the row that was found is the
        // one changed. Ambar-out and depot transfer share a kind code and are told apart by
        // ALTTIP: 'X' for the first, NULL for the second. Other kinds set no condition on it.
        const QString where = core::Sql(
            "WHERE {series} AND {scope} AND TIP = {kind}{subType}",
            {{"series", withSeries ? QStringLiteral("SERI = ") + core::Trnk(series) : QStringLiteral("SERI IS NULL")},
             {"scope", query.WhereXValue()},
             {"kind", Kod(Kind)},
             {"subType", !subType.isEmpty() ? QStringLiteral(" AND ALTTIP = ") + core::Trnk(subType)
                         : Kind == TAltFat::afDepo || Kind == TAltFat::afLokalDepo
                             ? QStringLiteral(" AND ALTTIP IS NULL")
                             : QString()}});

        query.RecSQL(core::Sql("SELECT NUMARA FROM TBLFATUNO {where}", {{"where", where}}));
        const bool exists = !query.Eof();
        query.Close();
        if (exists) {
            query.Execute(core::Sql("UPDATE TBLFATUNO SET NUMARA = {number} {where}",
                                    {{"number", core::Trnk(Numara)}, {"where", where}}));
            return true;
        }
        const QString insert =
            QStringLiteral("INSERT INTO TBLFATUNO (SUBE_KODU, TIP, NUMARA, SERI, ALTTIP) VALUES (?, ?, ?, ?, ?)");
        query.SetSQL(insert);
        query.ExecuteWith(insert, {{platform::Variant(BranchValue(query)), platform::db::ColumnType::SmallInt},
                                   TextParameter(QString(AltFatKodu(Kind))),
                                   TextParameter(Numara),
                                   TextParameter(series),
                                   TextParameter(subType)});
        return true;
    } catch (const platform::Exception& error) {
        // The caller tells the user that the number was not kept; why goes to the debug log.
        core::WriteDebuggerLine(error.Message());
        return false;
    } catch (...) {
        return false;
    }
}

QString EFatSonNumara(TAltFat Kind, const QString& Seri, int Sube, const QString& Varsayilan)
{
    // The maximum is taken over text, so the highest number is the latest one as long as the
    // numbers of the series have the same length.
    data::TXQuery query;
    query.RecSQL(core::Sql(R"(SELECT  MAX(FATIRS_NO) FATIRS_NO FROM FATUIRS{nolock}WHERE  FTIRSIP ={kind}
AND FATIRS_NO LIKE {series}
And SUBE_KODU={branch})",
                           {{"nolock", data::NoLockHint()},
                            {"kind", Kod(Kind)},
                            {"series", core::Trnk(Seri + QLatin1Char('%'))},
                            {"branch", core::Trnk(QString::number(Sube))}}));
    // The maximum over no documents is one empty row: the given number stays.
    const QString last = query.Eof() ? QString() : query.Fields(0).AsString().left(UstLength::FatIrsNo);
    return last.isEmpty() ? Varsayilan : last;
}

bool EFatuNoKaydet(data::TXQuery& Q, const QString& ESeri, TAltFat Kind, const QString& Numara)
{
    try {
        int branch = 0;
        // A branch set for shared numbering goes before the session's; with neither, the row is
        // kept under branch 0.
        if (const auto shared = EFatNoSubeKodu())
            branch = *shared;
        else if (const auto* session = erp::CurrentGV())
            branch = session->Vorelk_Sube();
        QString number = Numara.left(UstLength::FatIrsNo);
        // The highest number among the saved documents then replaces the given one, which stays
        // only when the series has no document yet.
        if (SonNumaraKullan())
            number = EFatSonNumara(Kind, ESeri, branch, number);

        // The query is the caller's and may still carry a table name or master link, which are
        // cleared before plain statements run on it. They are not restored, so the caller must set
        // them again if it needs them.
        Q.Close();
        Q.SetMasterFields(QStringList{});
        Q.SetTableName({});
        const QString where = QStringLiteral(" Where Seri = ") + core::Trnk(ESeri) + QStringLiteral(" And SUBE_KODU=") +
                              core::Trnk(QString::number(branch)) + QStringLiteral(" And Tip = ") + Kod(Kind);
        Q.RecSQL(QStringLiteral("Select Numara From TBLEFatuNo") + where);
        const bool exists = !Q.Eof();
        Q.Close();
        if (exists)
            Q.Execute(QStringLiteral("Update TBLEFatuNo Set Numara = ") + core::Trnk(number) + where);
        else
            Q.Execute(core::Sql("Insert InTo TBLEFatuNo (Sube_kodu, Tip, Numara,Seri) Values({branch},{kind},{number},{"
                                "series})",
                                {{"branch", core::Trnk(QString::number(branch))},
                                 {"kind", Kod(Kind)},
                                 {"number", core::Trnk(number)},
                                 {"series", core::Trnk(ESeri)}}));
        return true;
    } catch (...) {
        return false;
    }
}

QString EBelgeNoOlustur(const QString& Numara, platform::TDateTime Tarih)
{
    // The number's own series stays and its case is not changed, unlike in GibNo. A number that
    // already has 16 characters only gets its year replaced: "IRS2023000000045" dated 2024 becomes
    // "IRS2024000000045".
    return Numara.left(SeriUzunlugu) + FourDigitYear(Tarih) + Numara.right(SiraUzunlugu);
}

QString EFaturaSeriBul(const QString& Numara, const QString& Seri, bool EArsiv)
{
    const QString prefix = Numara.left(SeriUzunlugu);
    // The table is asked only when the number begins with the given series; otherwise that series
    // is returned unchecked. An empty result means that the series is not registered for this
    // type, and the callers then use the GIB series.
    if (prefix.compare(Seri, Qt::CaseInsensitive) != 0)
        return Seri;
    data::TXQuery query;
    // A NULL compared with <> is never true in SQL, so without DBIsNullExpr an e-invoice series
    // with no mark in C_YEDEK1 would not be found.
    query.RecSQL(QStringLiteral("SELECT SERI FROM EFATSERI WHERE SERI=") + core::Trnk(prefix) +
                 QStringLiteral(" AND ") + core::DBIsNullExpr(QStringLiteral("C_YEDEK1"), core::TFieldType::ftString) +
                 (EArsiv ? QStringLiteral("=") : QStringLiteral("<>")) + core::Trnk(EArsivSerisi));
    return query.Eof() ? QString() : query.Fields(0).AsString();
}

QString EFaturaNoOlustur(const QString& Numara, const QString& Seri, bool Olustur, bool SeriKontrol,
                         platform::TDateTime Tarih)
{
    // When no number is to be built, it is only put in upper case; its series and year stay as
    // entered.
    if (!Olustur)
        return data::AsciiUpper(Numara);
    // Without the series check Seri is used as given, registered or not, and only an empty one
    // becomes GIB.
    QString series = SeriKontrol ? EFaturaSeriBul(Numara, Seri, false) : Seri;
    if (series.isEmpty())
        series = GibSeri;
    // With this switch on, the number's own first three characters win over the series found
    // above, even over the GIB fallback.
    return GibNo(FatNoSeriDegisken() ? Numara.left(SeriUzunlugu) : series, Numara, Tarih);
}

QString EArsivNoOlustur(const QString& Numara, const QString& Seri, bool Olustur, platform::TDateTime Tarih)
{
    if (!Olustur)
        return data::AsciiUpper(Numara);
    // The lookup cannot be turned off here: an e-archive series has to carry the archive mark, or
    // the GIB series takes its place.
    QString series = EFaturaSeriBul(Numara, Seri, true);
    if (series.isEmpty())
        series = GibSeri;
    return GibNo(series, Numara, Tarih);
}

QString OtoAlisFatNo(TAltFat Kind, const PARAM& Prm, const QString& CariKod, TIhrIthTip IhracatTipi, TFatTip Tipi,
                     const QString& Numara, platform::TDateTime Tarih)
{
    // Sales waybills and proformas are grouped because both qualify only as export papers. An
    // empty result means that the document gets no GIB number.
    const bool exportPaper = Kind == TAltFat::afSIrs || Kind == TAltFat::afSProforma;
    if (Kind != TAltFat::afSFat && Kind != TAltFat::afAFat && !exportPaper)
        return {};
    // Waybills and proformas get one only as export documents that go out as e-invoices.
    if (exportPaper && !(Tipi == TFatTip::ftIhracat && IhracatTipi != TIhrIthTip::ftIhrKayit &&
                         IhracatTipi != TIhrIthTip::ftIhrKurFarki && Prm.EFATIHRACAT))
        return {};
    const QString ownSeries = Numara.left(SeriUzunlugu);
    const bool eArchive = Prm.EARSIVUYGULANSIN == QLatin1Char('E');
    // With 'H' the customer is not looked at: the e-archive parameter alone decides between an
    // archive number and the number as it is.
    if (Prm.EFATUYGULANSIN == QLatin1Char('H'))
        return eArchive ? EArsivNoOlustur(Numara, ownSeries, true, Tarih) : Numara;
    if (EFatCariTarihKontrol(CariKod, Tarih)) {
        // The call without arguments is the library switch of the same name, not a recursion. With
        // it off, a purchase invoice gets no number here; with it on, its own series is used
        // without a lookup.
        if (Kind == TAltFat::afAFat)
            return OtoAlisFatNo() ? EFaturaNoOlustur(Numara, ownSeries, true, false, Tarih) : QString();
        return EFaturaNoOlustur(Numara, ownSeries, true, true, Tarih);
    }
    // Export papers take the e-invoice form even when the customer check above fails.
    if (exportPaper)
        return EFaturaNoOlustur(Numara, ownSeries, true, true, Tarih);
    // What is left are invoices whose customer did not pass the check. Only a sales invoice can
    // become an e-archive document; a purchase invoice keeps its number.
    if (Kind == TAltFat::afSFat && eArchive)
        return EArsivNoOlustur(Numara, ownSeries, true, Tarih);
    return Numara;
}

bool EIrsaliyeBasligi(const TUstBilgiler& H)
{
    return H.EBelgeKont == 1 &&
           (H.FtIrSip == TAltFat::afSIrs || H.FtIrSip == TAltFat::afDepo || H.FtIrSip == TAltFat::afAmbarC);
}

QString GibNoOlustur(const TUstBilgiler& H, const PARAM& Prm)
{
    const QString gib = EIrsaliyeBasligi(H)
                            ? EBelgeNoOlustur(H.FatIrs_No, H.Tarih)
                            : OtoAlisFatNo(H.FtIrSip, Prm, H.Cari.Kod, H.Exporttype, H.Tipi, H.FatIrs_No, H.Tarih);
    return gib.left(UstLength::GibFatirsNo);
}

bool NumaraKontrolYapmaVar()
{
    const auto* session = core::CurrentSession();
    if (!session)
        return false;
    // The entries of the exemption list are compared with the database user's name on Oracle and
    // with the database name elsewhere, ignoring case.
    const QString database = OnOracle() ? session->DB_UserName() : session->DataBaseName();
    for (const QString& entry : NumaraKontrolYapma())
        if (entry.compare(database, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool EFatSeriKontrol(const PARAM& Prm, const QString& Numara, const QStringList* Liste, bool EArsiv, int EArsivTuru,
                     bool Ihracat, bool IhracatZorla)
{
    if (NumaraKontrolYapmaVar())
        return true;
    // With the switch on, an export number passes without a look at its series, unless the caller
    // forces the check.
    if (Ihracat && IhracatNumaraKontrol() && !IhracatZorla)
        return true;
    const QString series = Numara.left(SeriUzunlugu);
    const QString yedek1 = core::DBIsNullExpr(QStringLiteral("C_YEDEK1"), core::TFieldType::ftString);
    const QString yedek2 = core::DBIsNullExpr(QStringLiteral("C_YEDEK2"), core::TFieldType::ftString);
    // A given list takes the place of the table. Only membership counts then, and the conditions
    // on the marks are not applied.
    auto registered = [&](const QString& conditions) {
        if (Liste)
            return Liste->contains(series, Qt::CaseInsensitive);
        return Found(QStringLiteral("SELECT SERI FROM EFATSERI") + data::NoLockHint() + QStringLiteral("WHERE SERI=") +
                     core::Trnk(series) + conditions);
    };
    if (EArsiv) {
        // A number starting with the unit's own archive code needs no registered series, except
        // for type 1, which must have a series marked 'E' in C_YEDEK2. The other types must not
        // use such a series.
        if (EArsivTuru != 1 && Numara.startsWith(Prm.EARSIVBIRIMKOD, Qt::CaseInsensitive))
            return true;
        return registered(QStringLiteral(" AND ") + yedek2 +
                          (EArsivTuru == 1 ? QStringLiteral("=") : QStringLiteral("<>")) +
                          core::Trnk(QStringLiteral("E")) + QStringLiteral(" AND ") + yedek1 + QLatin1Char('=') +
                          core::Trnk(EArsivSerisi));
    }
    // The unit's e-invoice code gives the same exemption, but not to exports: they need a series
    // marked 'I' in C_YEDEK2, which ordinary invoices in turn may not use.
    if (!Ihracat && Numara.startsWith(Prm.EFATBIRIMKOD, Qt::CaseInsensitive))
        return true;
    return registered(QStringLiteral(" AND ") + yedek1 + QStringLiteral("<>") + core::Trnk(EArsivSerisi) +
                      QStringLiteral(" AND ") + yedek2 + (Ihracat ? QStringLiteral("=") : QStringLiteral("<>")) +
                      core::Trnk(QStringLiteral("I")));
}

bool GibFatIrsNoKontrol(TAltFat Kind, const QString& GibNo, bool Ihracat)
{
    if (Kind != TAltFat::afSFat && Kind != TAltFat::afSIrs && Kind != TAltFat::afSProforma)
        return false;
    // A switched-off check and an empty number both answer "not taken".
    if (GibFatIrsNoKontrolYok() || (Ihracat && IrsIhrCariIsle()) || GibNo.isEmpty())
        return false;
    // A proforma is compared only with other proformas, while an invoice or waybill is compared
    // with both tables. The queries leave no document out, so one already stored under this number
    // counts too.
    if (Kind != TAltFat::afSProforma &&
        Found(QStringLiteral("SELECT GIB_FATIRS_NO FROM TBLFATUIRS") + data::NoLockHint() +
              QStringLiteral("WHERE GIB_FATIRS_NO=") + core::Trnk(GibNo) + QStringLiteral(" AND FTIRSIP in (") +
              Kod(TAltFat::afSFat) + QLatin1Char(',') + Kod(TAltFat::afSIrs) + QLatin1Char(')')))
        return true;
    return Found(QStringLiteral("SELECT GIB_FATIRS_NO FROM TBLPROFORMAMAS") + data::NoLockHint() +
                 QStringLiteral("WHERE GIB_FATIRS_NO=") + core::Trnk(GibNo));
}

bool GibFatIrsNoKullanildiMi(TAltFat Kind, const QString& GibNo)
{
    if ((Kind != TAltFat::afSIrs && Kind != TAltFat::afDepo && Kind != TAltFat::afAmbarC) || GibNo.isEmpty())
        return false;
    // The number is used when one of our own e-documents has it, or else when a waybill or depot
    // row of EFATURA does; the second query runs only if the first finds nothing.
    return Found(QStringLiteral("SELECT GIB_FATIRS_NO FROM TBLFATUIRS WHERE EBELGE=1 AND GIB_FATIRS_NO=") +
                 core::Trnk(GibNo)) ||
           Found(QStringLiteral("SELECT GIB_FATIRS_NO FROM EFATURA WHERE (FTIRSIP = '3' OR FTIRSIP='8')  AND "
                                "GIB_FATIRS_NO=") +
                 core::Trnk(GibNo));
}

void EFaturaNumaraGuncelle(const TGnlFat& Fat)
{
    // Without a linked e-invoice row there is nothing to carry over.
    if (Fat.fFatnoLinkedEfatnoId <= 0)
        return;
    const QString key = QString::number(Fat.fFatnoLinkedEfatnoId);
    const QString kind = Kod(Fat.Ust.FtIrSip);
    const QString customer = core::Trnk(Fat.Ust.Cari.Kod);
    const QString number = core::Trnk(Fat.Ust.FatIrs_No);
    data::TXQuery query;
    // The number is taken away from any e-invoice row that held it, then given to the linked row.
    query.Execute(core::Sql(R"(Update TBLEFATURA Set Fatirs_no=NULL
Where FTirsip={kind} And Cari_kodu={customer} And  Fatirs_no={number})",
                            {{"kind", kind}, {"customer", customer}, {"number", number}}));
    query.Execute(core::Sql("Update TBLEFATURA Set Fatirs_no={number}, FTirsip={kind}, Cari_kodu={customer} where "
                            "Inckeyno={key}",
                            {{"kind", kind}, {"customer", customer}, {"number", number}, {"key", key}}));
    // The header takes over the GIB number of the linked row. It is found by kind, customer and
    // number, so it must already be stored under these values.
    query.Execute(core::Sql(
        R"(Update TBLFATUIRS Set GIB_FATIRS_NO=(SELECT GIB_FATIRS_NO FROM TBLEFATURA {nolock} WHERE INCKEYNO={key})
WHERE  FTirsip={kind}
AND  Cari_kodu={customer}
AND FATIRS_NO={number})",
        {{"nolock", data::NoLockHint()}, {"kind", kind}, {"customer", customer}, {"number", number}, {"key", key}}));
    query.RecSQL(core::Sql("SELECT ZARFID,SUBE_KODU FROM TBLEFATURA {nolock} WHERE INCKEYNO={key}",
                           {{"nolock", data::NoLockHint()}, {"key", key}}));
    // Both values are copied out before the query is closed and used again. When the linked row is
    // gone they are an empty id and branch 0, and the update below still runs with them.
    const QString envelope = query.Eof() ? QString() : query.Fields(0).AsString();
    const qint64 branch = query.Eof() ? 0 : query.Fields(1).AsInteger();
    query.Close();
    // The envelope is matched by id and branch together, and gets the document's customer like the
    // linked row did.
    query.Execute(
        core::Sql("Update TBLEFATZARF Set CARI_KODU= {customer} where ZARFID={envelope} and SUBE_KODU={branch}",
                  {{"customer", customer}, {"envelope", core::Trnk(envelope)}, {"branch", QString::number(branch)}}));
}

} // namespace documents
