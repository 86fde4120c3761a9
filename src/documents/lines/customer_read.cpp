/*
 * Reads a customer's card from the database into a TCariMas and answers smaller questions about a
 * customer, such as its account code or whether it is locked. CariOku is the main path: it finds
 * the row by code or barcode, lets Fill copy the columns by the tables below, and then has
 * CariEBelgeBilgisiOku add the electronic document registration. That last step needs the code
 * Fill has just stored. The smaller readers run their own statements and do not touch a card.
 */
#include "documents/lines/customer_read.h"

#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "data/query_text.h"
#include "data/stored_procedure.h"
#include "documents/lines/library_switches.h"
#include "erp/erp_session.h"

#include <QRegularExpression>
#include <memory>

namespace documents {

namespace {

// The texts of the card, each cut to its width.
struct TextColumn {
    // The pointer to member lets one loop in Fill serve all the texts; the width is the number of
    // characters kept.
    QString TCariMas::*Field;
    const char* Column;
    int Width;
};
// A further text of the card needs only a row here. The column must be in the joined row CariOku
// selects, from either the main or the extra source.
constexpr TextColumn TextColumns[] = {
    {&TCariMas::Kod, "CARI_KOD", 15},
    {&TCariMas::Tel, "CARI_TEL", 20},
    {&TCariMas::Il, "CARI_IL", 15},
    {&TCariMas::Isim, "CARI_ISIM", 100},
    {&TCariMas::Grup_Kodu, "GRUP_KODU", 8},
    {&TCariMas::Rapor_Kodu1, "RAPOR_KODU1", 8},
    {&TCariMas::Rapor_Kodu2, "RAPOR_KODU2", 8},
    {&TCariMas::Rapor_Kodu3, "RAPOR_KODU3", 8},
    {&TCariMas::Rapor_Kodu4, "RAPOR_KODU4", 8},
    {&TCariMas::Rapor_Kodu5, "RAPOR_KODU5", 8},
    {&TCariMas::Adres, "CARI_ADRES", 100},
    {&TCariMas::Ilce, "CARI_ILCE", 15},
    {&TCariMas::Vergi_Dairesi, "VERGI_DAIRESI", 50},
    {&TCariMas::Vergi_Numarasi, "VERGI_NUMARASI", 15},
    {&TCariMas::Fax, "FAX", 20},
    {&TCariMas::POSTAKODU, "POSTAKODU", 8},
    {&TCariMas::ULKE_KODU, "ULKE_KODU", 4},
    {&TCariMas::KosulKodu, "KOSULKODU", 8},
    {&TCariMas::ACIK1, "ACIK1", 50},
    {&TCariMas::ACIK2, "ACIK2", 50},
    {&TCariMas::ACIK3, "ACIK3", 50},
    {&TCariMas::M_KOD, "M_KOD", 35},
    {&TCariMas::plasiyer_kodu, "PLASIYER_KODU", 8},
    {&TCariMas::kayityapan, "KAYITYAPANKUL", 12},
    {&TCariMas::updateyapan, "DUZELTMEYAPANKUL", 12},
    {&TCariMas::kull1s, "KULL1S", 35},
    {&TCariMas::kull2s, "KULL2S", 35},
    {&TCariMas::kull3s, "KULL3S", 35},
    {&TCariMas::kull4s, "KULL4S", 35},
    {&TCariMas::FIYATGRUBU, "FIYATGRUBU", 30},
    {&TCariMas::KURFARKIBORC, "KURFARKIBORC", 35},
    {&TCariMas::KURFARKIALAC, "KURFARKIALAC", 35},
    {&TCariMas::OdeKod, "ODEKOD", 8},
    {&TCariMas::kull5s, "KULL5S", 35},
    {&TCariMas::kull6s, "KULL6S", 35},
    {&TCariMas::kull7s, "KULL7S", 35},
    {&TCariMas::kull8s, "KULL8S", 35},
    {&TCariMas::TCKimlikNo, "TCKIMLIKNO", 15},
};

// Amounts and rates are kept as double, without a width or a range check.
struct NumberColumn {
    double TCariMas::*Field;
    const char* Column;
};
constexpr NumberColumn NumberColumns[] = {
    {&TCariMas::NAKLIYE_KATSAYISI, "NAKLIYE_KATSAYISI"},
    {&TCariMas::RISK_SINIRI, "RISK_SINIRI"},
    {&TCariMas::TEMINATI, "TEMINATI"},
    {&TCariMas::CARISK, "CARISK"},
    {&TCariMas::CCRISK, "CCRISK"},
    {&TCariMas::SARISK, "SARISK"},
    {&TCariMas::SCRISK, "SCRISK"},
    {&TCariMas::CM_BORCT, "CM_BORCT"},
    {&TCariMas::CM_ALACT, "CM_ALACT"},
    {&TCariMas::ISKONTO_ORANI, "ISKONTO_ORANI"},
    {&TCariMas::kull1n, "KULL1N"},
    {&TCariMas::kull2n, "KULL2N"},
    {&TCariMas::kull3n, "KULL3N"},
    {&TCariMas::kull4n, "KULL4N"},
    {&TCariMas::kull5n, "KULL5N"},
    {&TCariMas::kull6n, "KULL6N"},
    {&TCariMas::sales_volume, "SALES_VOLUME"},
    {&TCariMas::prim, "PRIM"},
    {&TCariMas::AgirlikIsk, "AGIRLIK_ISK"},
};

// Dates are copied as the query gives them; the electronic document date is not among them and is
// set by CariEBelgeBilgisiOku.
struct DateColumn {
    platform::TDateTime TCariMas::*Field;
    const char* Column;
};
constexpr DateColumn DateColumns[] = {
    {&TCariMas::CM_RAP_TARIH, "CM_RAP_TARIH"},
    {&TCariMas::kayittar, "KAYITTARIHI"},
    {&TCariMas::updatetar, "DUZELTMETARIHI"},
};

struct CharColumn {
    QChar TCariMas::*Field;
    const char* Column;
};
// The member yedek1 is filled from DOVIZLIMI. The lock test uses another column, C_YEDEK1,
// although the parameter of Kilitli bears the member's name.
constexpr CharColumn CharColumns[] = {
    {&TCariMas::Tip, "CARI_TIP"},
    {&TCariMas::hesaptutmasekli, "HESAPTUTMASEKLI"},
    {&TCariMas::yedek1, "DOVIZLIMI"},
    {&TCariMas::UPDATE_KODU, "UPDATE_KODU"},
};

// The customer's values of the cigarette and pharmacist marks.
const QString Sigara = QStringLiteral("SIGARA");
const QString Eczaci = QStringLiteral("ECZACI");
// C_YEDEK1 of a locked customer begins with one of these.
bool Kilitli(const QString& yedek1)
{
    // The comparison is case-sensitive and looks at the first character alone: "C1" is locked,
    // "c1" and an empty text are not.
    return yedek1.startsWith(QLatin1Char('B')) || yedek1.startsWith(QLatin1Char('C'));
}

const data::TXField& Column(const data::TXQuery& q, const char* name)
{
    return q.FieldByName(QLatin1String(name));
}

// A leading space counts as no value, just like an empty text: both "" and " E" give blank, which
// is the null character unless the caller names another.
QChar FirstChar(const QString& text, QChar blank = QChar())
{
    return text.isEmpty() || text.at(0) == QLatin1Char(' ') ? blank : text.at(0);
}

// Whether a column of the row named by a switch's value holds Mark.
bool Marked(const data::TXQuery& q, const QString& column, const QString& mark)
{
    // An empty column name means the switch is not set, so the customer does not carry the mark.
    if (column.isEmpty())
        return false;
    // FindField is tested for null, so a switch naming a column the row lacks gives false. The
    // value is trimmed before the comparison, and "SIGARA  " still matches.
    const data::TXField* field = q.FindField(column);
    return field && field->AsString().trimmed() == mark;
}

// Needs q open on a row with the columns of both sources. It overwrites the fields listed here and
// leaves the others, such as the electronic document flags, as the caller had them.
void Fill(const data::TXQuery& q, TCariMas& cari)
{
    for (const TextColumn& c : TextColumns)
        cari.*c.Field = Column(q, c.Column).AsString().left(c.Width);
    for (const NumberColumn& c : NumberColumns)
        cari.*c.Field = Column(q, c.Column).AsFloat();
    for (const DateColumn& c : DateColumns)
        cari.*c.Field = Column(q, c.Column).AsDateTime();
    for (const CharColumn& c : CharColumns)
        cari.*c.Field = FirstChar(Column(q, c.Column).AsString());
    cari.Sube_Kodu = static_cast<std::int32_t>(Column(q, "SUBE_KODU").AsInteger());
    cari.Isletme_Kodu = static_cast<std::int32_t>(Column(q, "ISLETME_KODU").AsInteger());
    cari.DETAY_KODU = static_cast<std::int32_t>(Column(q, "DETAY_KODU").AsInteger());
    cari.VADE_GUNU = static_cast<std::int16_t>(Column(q, "VADE_GUNU").AsInteger());
    // The one-byte fields hold 0 to 255; the cast keeps only the low eight bits of a larger
    // number.
    cari.LISTE_FIATI = static_cast<std::uint8_t>(Column(q, "LISTE_FIATI").AsInteger());
    cari.DOVIZ_TIPI = static_cast<std::uint8_t>(Column(q, "DOVIZ_TIPI").AsInteger());
    cari.DOVIZ_TURU = static_cast<std::uint8_t>(Column(q, "DOVIZ_TURU").AsInteger());
    cari.YurtIciDovTip = static_cast<std::int32_t>(Column(q, "I_YEDEK1").AsInteger());
    cari.Lokal_Depo = static_cast<std::int32_t>(Column(q, "LOKALDEPO").AsInteger());
    cari.Kilit = Kilitli(Column(q, "C_YEDEK1").AsString());
    // True for 'H' and also for a blank value, since blank falls back to 'H'; any other character
    // gives false.
    cari.ProjeDetay = FirstChar(Column(q, "C_YEDEK2").AsString(), QLatin1Char('H')) == QLatin1Char('H');
    cari.Musteribazkdv = FirstChar(Column(q, "MUSTERIBAZIKDV").AsString(), QLatin1Char('H'));
    // Without SigaraKdvVar the mark is false whatever the column holds. The pharmacist mark below
    // has no such condition.
    cari.SigaraCari = SigaraKdvVar() && Marked(q, SigaraCariSahasi(), Sigara);
    cari.EczaciCari = Marked(q, EczaciSahasi(), Eczaci);
}

bool OnOracle()
{
    // Without a session the answer is false, and the caller uses the statement for the other
    // databases.
    const auto* session = core::CurrentSession();
    return session && session->DataBaseType() == core::TDataBaseType::dtOracle;
}

// A plain column name: letters, digits and "_", not starting with a digit.
bool PlainName(const QString& name)
{
    // Static, so the pattern is compiled once. "KULL1S" passes; "1KULL", "A,B" and an empty name
    // do not.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

} // namespace

// The single source of the two list names. They go into the statements as table names, so the
// callers pass the result on unchanged.
QString EFatCariListeAdi(bool Teslim)
{
    return Teslim ? QStringLiteral("EFATTESCARIEKR") : QStringLiteral("EFATCARIEKR");
}

// Gives the latest EFATTARIH among the list's rows whose tax number belongs to the session's
// branch and unit.
platform::TDateTime SirketEFaturaTarihi(const QString& Liste)
{
    const auto* session = erp::CurrentGV();
    // Without a session the branch and the unit are both taken as 0.
    const QString branch = QString::number(session ? session->Vorelk_Sube() : 0);
    const QString unit = QString::number(session ? session->Isletme_Kodu() : 0);
    // Each variant leaves one parenthesis open, which the statement below closes after adding the
    // branch and unit conditions. Oracle compares with VNO, or with TCNO where VNO is null; the
    // other form accepts a match with either.
    const QString join =
        OnOracle()
            ? core::Sql("INNER JOIN  TBLSUBELER ON ((NVL({list}.EFATVERGI,'') = NVL(TBLSUBELER.VNO,TBLSUBELER.TCNO))",
                        {{"list", Liste}})
            : core::Sql("INNER JOIN  TBLSUBELER ON ((TBLSUBELER.VNO = {list}.EFATVERGI OR TBLSUBELER.TCNO = "
                        "{list}.EFATVERGI )",
                        {{"list", Liste}});
    data::TXQuery query;
    query.RecSQL(core::Sql(R"sql(SELECT MAX(EFATTARIH) EFATTARIH  FROM {list}
{join}
AND TBLSUBELER.SUBE_KODU={branch} AND TBLSUBELER.ISLETME_KODU={unit}))sql",
                           {{"list", Liste}, {"join", join}, {"branch", branch}, {"unit", unit}}));
    // MAX without grouping returns one row even when nothing matches, so a missing date arrives as
    // a null field rather than as the end of the rows.
    return query.Eof() ? platform::TDateTime() : query.Fields(0).AsDateTime();
}

// Cari.Kod must already be filled. The flags EFaturaCari and EIrsaliyeCari are only set here, not
// cleared, so their starting values come from the caller.
void CariEBelgeBilgisiOku(TCariMas& Cari, bool Teslim)
{
    const QString list = EFatCariListeAdi(Teslim);
    const QString code = core::Trnk(Cari.Kod);
    data::TXQuery query;
    query.RecSQL(core::Sql("Select VRNCARI,EFATTARIH,PROFILEID From {list} Where VRNCARI={code}",
                           {{"list", list}, {"code", code}}));
    if (!query.Eof()) {
        Cari.EFaturaCari = true;
        Cari.EFaturaTarih = query.FieldByName(QStringLiteral("EFATTARIH")).AsDateTime();
        Cari.EFatTicariMi = query.FieldByName(QStringLiteral("PROFILEID")).AsInteger() == 1;
    }
    query.Close();
    // A customer registered before the company counts from the company's own registration.
    const platform::TDateTime company = SirketEFaturaTarihi(list);
    // The later of the two dates wins: a customer registered on day 100 of a year and a company on
    // day 160 give day 160. This also runs for a customer missing from the list, whose EFaturaCari
    // is left alone.
    if (company > Cari.EFaturaTarih)
        Cari.EFaturaTarih = company;
    // The dispatch note list is the same for both values of Teslim.
    query.RecSQL(core::Sql("SELECT VRNCARI FROM EIRSCARIEKR Where VRNCARI={code}", {{"code", code}}));
    if (!query.Eof())
        Cari.EIrsaliyeCari = true;
}

// Returns whether the customer exists. When it does not, or when SadeceVarMi asks for existence
// alone, Cari is left untouched. With KayitKorunsun the card is not reset first, so fields that
// are not read keep their old values.
bool CariOku(const QString& Kod, TCariMas& Cari, data::TXQuery* Q, bool SadeceVarMi, bool KayitKorunsun,
             bool TemelTablolar, bool GenisGorunum, bool TeslimCari)
{
    // The Part gives the extended view no table of its own: the customer's view is read either way.
    (void)GenisGorunum;
    // The code for miscellaneous customers is answered from constants, without a statement; Q is
    // not used and may be null.
    if (Kod == MuhtelifCariKodu) {
        if (!SadeceVarMi) {
            if (!KayitKorunsun)
                Cari = TCariMas{};
            Cari.Kod = MuhtelifCariKodu;
            Cari.Isim = MuhtelifCariIsmi;
        }
        return true;
    }
    QString main = TemelTablolar ? QStringLiteral("TblCasabit") : QStringLiteral("CaSabitTek");
    const QString extra = TemelTablolar ? QStringLiteral("TblCasabitEk") : QStringLiteral("CasabitEk");
    // The delivery customer's source is used only when both the argument and the switch ask for
    // it. It then replaces the main source even with TemelTablolar, while the extra source stays
    // as chosen.
    const bool teslim = TeslimCari && TeslimCariGoster();
    if (teslim)
        main = QStringLiteral("CaSabitTeslim");

    // The cut applies to a barcode too, since the same text is compared with BarKod.
    const QString code = core::Trnk(Kod.left(UstLength::Kod15));
    const QString nolock = data::NoLockHint();
    const QString byCode = core::Sql("({main}.Cari_Kod = {code})", {{"main", main}, {"code", code}});
    // A barcode finds the customer it belongs to, unless barcodes are not looked up.
    const QString selection =
        CariBarkodKontrolEtme()
            ? byCode
            : byCode + core::Sql(" OR\n({main}.Cari_Kod = (Select Cari_Kod From CariBarKod {nolock} Where BarKod = "
                                 "{code}))",
                                 {{"main", main}, {"nolock", nolock}, {"code", code}});
    // A query made here lives until the function returns; one passed in remains the caller's, and
    // its earlier result is closed.
    std::unique_ptr<data::TXQuery> own;
    if (!Q) {
        own = std::make_unique<data::TXQuery>();
        Q = own.get();
    }
    Q->Close();
    // The join drops a customer without a row in the extra source, who then counts as not found.
    // The parentheses around the selection keep the barcode's OR from bypassing the join
    // condition.
    Q->RecSQL(core::Sql(R"sql(Select * From {main} {nolock}, {extra} {nolock}
Where {main}.Cari_Kod = {extra}.Cari_Kod AND ({selection}))sql",
                        {{"main", main}, {"extra", extra}, {"nolock", nolock}, {"selection", selection}}));
    if (Q->Eof())
        return false;
    // The query is still open on the found row at this return; only the full read closes it.
    if (SadeceVarMi)
        return true;
    // The reset waits until a row is found, so a failed search does not empty the caller's card.
    if (!KayitKorunsun)
        Cari = TCariMas{};
    Fill(*Q, Cari);
    Q->Close();
    // Runs after Fill because it searches by Cari.Kod, which now holds the stored code even when
    // Kod was a barcode.
    CariEBelgeBilgisiOku(Cari, teslim);
    return true;
}

void CariMuhKoduGetir(data::TXQuery& Q, const QString& Kod, QString& MuhKod)
{
    Q.Close();
    Q.RecSQL(core::Sql("SELECT M_KOD FROM CaSabitTek{nolock}WHERE CARI_KOD={code}",
                       {{"nolock", data::NoLockHint()}, {"code", core::Trnk(Kod)}}));
    // An unknown customer gives an empty code, the same as a customer whose account code is empty.
    MuhKod = Q.Eof() ? QString() : Q.Fields(0).AsString();
    Q.Close();
}

bool CariTipiUygunMu(data::TXQuery& Q, const QString& Kod)
{
    Q.Close();
    Q.RecSQL(core::Sql("select * from casabit where cari_kod = {code}", {{"code", core::Trnk(Kod)}}));
    // The customer must exist and must not be locked; the end of the rows is tested first, so the
    // column is read only from a real row.
    const bool uygun = !Q.Eof() && !Kilitli(Q.FieldByName(QStringLiteral("C_YEDEK1")).AsString());
    Q.Close();
    return uygun;
}

std::pair<double, double> CariEkAlanlariGetir(const QString& Kod, const QString& Alan1, const QString& Alan2)
{
    // The column names come from parameter texts: only plain names reach the statement.
    if (!PlainName(Alan1) || !PlainName(Alan2))
        return {0, 0};
    // A missing customer and any exception both give two zeros, which the caller cannot tell from
    // stored zeros.
    try {
        data::TXQuery query;
        query.RecSQL(core::Sql("SELECT {first}, {second} FROM CASABITEK WHERE CARI_KOD={code}",
                               {{"first", Alan1}, {"second", Alan2}, {"code", core::Trnk(Kod)}}));
        if (query.Eof())
            return {0, 0};
        return {query.Fields(0).AsFloat(), query.Fields(1).AsFloat()};
    } catch (...) {
        return {0, 0};
    }
}

bool CaharZQKHazirla(data::TZQKCall& Call, const QString& Referans, const QString& Kod)
{
    try {
        const QString text = QStringLiteral("$");
        const QString zero = QStringLiteral("#0");
        const QString noDate = text + core::DBDateStr(platform::TDateTime());
        // The order is the procedure's parameter order, 25 values at positions 0 to 24. Texts and
        // dates begin with "$" and numbers with "#", so the code "C100" is passed as "$C100" and
        // an unused text as "$" alone.
        const QString values[] = {text + Kod.left(16),
                                  noDate,
                                  noDate,
                                  text,
                                  text,
                                  text,
                                  zero,
                                  zero,
                                  zero,
                                  zero,
                                  text,
                                  text,
                                  text,
                                  zero,
                                  zero,
                                  zero,
                                  zero,
                                  text,
                                  text + Referans.left(51),
                                  text,
                                  zero,
                                  QStringLiteral("$D"),
                                  text,
                                  QStringLiteral("$A"),
                                  zero};
        Call.StoredProcName = QStringLiteral("ZQK_CAHAR_DBOP");
        // The position in the array is the parameter's index; inserting a value shifts all that
        // follow it.
        for (int i = 0; i < static_cast<int>(std::size(values)); ++i)
            Call.SetParams(i, values[i]);
        Call.Run();
        // True means that Run came back without an exception; anything thrown while preparing or
        // running the call gives false.
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace documents
