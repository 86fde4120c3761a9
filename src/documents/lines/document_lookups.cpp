/*
 * Answers the permission questions and runs the small database lookups that the document flows
 * share. IslemYetkiKontrol checks an operation by right and then by date, while the 119 and 120
 * variants pass through one helper to HakKontrol. Lookups that take a query object run their
 * statement on it, so its previous result is gone afterwards. StokSabitSQL runs nothing and only
 * assembles the text that selects a document's lines. Many functions depend on the current
 * session, and each that does has its own answer for when there is none.
 */
#include "documents/lines/document_lookups.h"

#include "core/messages.h"
#include "core/modules.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "core/text_helpers.h"
#include "data/query.h"
#include "data/query_cache.h"
#include "data/query_text.h"
#include "data/transactions.h"
#include "documents/lines/document_kinds.h"
#include "documents/lines/information_form.h"
#include "documents/lines/library_switches.h"
#include "documents/lines/lines.h"
#include "erp/data_shortcuts.h"
#include "erp/erp_session.h"
#include "erp/rights.h"
#include "platform/date_text.h"
#include "platform/exceptions.h"
#include "platform/variant.h"

#include <QLineEdit>
#include <QWidget>
#include <cstring>

namespace documents {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Message numbers within the Fatura module; IslemYetkiKontrol joins several of them into one entry
// of the error form.
constexpr core::Message IslemMesaji{core::Module::Fatura, 1565};
constexpr core::Message TarihMesaji{core::Module::Fatura, 1566};
constexpr core::Message TarihIzinli{core::Module::Fatura, 1567};
constexpr core::Message TarihAraliginDisinda{core::Module::Fatura, 1568};
constexpr core::Message TarihYetkisiYok{core::Module::Fatura, 1569};
constexpr core::Message IslemYetkisiYok{core::Module::Fatura, 1570};
constexpr core::Message BaglantiKurulamadi{core::Module::Fatura, 1546};

// A date at or below this is no date.
constexpr double TarihYok = platform::TDateTime::ServerEmptyValue;

// The right bit of an operation's name; 0 for a name the check does not know.
std::uint8_t IslemHakki(const QString& islem)
{
    // The names are compared exactly, including case and Turkish letters. Any other spelling
    // yields 0, which IslemYetkiKontrol treats as a refusal.
    if (islem == QStringLiteral("Kayıt"))
        return erp::Right::Insert;
    if (islem == QStringLiteral("Düzeltme"))
        return erp::Right::Update;
    if (islem == QStringLiteral("İptal"))
        return erp::Right::Delete;
    if (islem == QStringLiteral("İzleme"))
        return erp::Right::View;
    return 0;
}

// Insert is also the answer for an unknown name, so here a misspelt operation is checked as an
// insert, unlike in IslemYetkiKontrol.
std::uint8_t OperationType(const QString& islem)
{
    switch (IslemHakki(islem)) {
    case erp::Right::Update: return erp::Operation::Update;
    case erp::Right::Delete: return erp::Operation::Delete;
    case erp::Right::View: return erp::Operation::View;
    default: return erp::Operation::Insert;
    }
}

QString Tarih(platform::TDateTime date)
{
    return platform::DateToStr(date);
}

// Without a session the dialect is taken to be SQL Server.
bool OnSqlServer()
{
    const core::TBasisClass* session = core::CurrentSession();
    return !session || session->DataBaseType() == core::TDataBaseType::dtMsSQL;
}

QString Kod(QChar c)
{
    return core::Trnk(QString(c));
}

// Refuses without a session, and also while the session's VorelkPrg differs from its zero value.
// The module is fixed to Fatura, so program is a number within that module.
bool KullaniciProgIzni(int program, const QString& islem, bool goster, platform::TDateTime tarih)
{
    const core::TBasisClass* session = core::CurrentSession();
    if (!session || session->VorelkPrg() != core::TVorelkProgram{})
        return false;
    return erp::HakKontrol(static_cast<std::int16_t>(core::Module::Fatura), static_cast<std::int16_t>(program),
                           OperationType(islem), tarih, goster, false, QString());
}

} // namespace

// True when the user may perform Islem in the program on the given date. The right is tested
// first, so an administrator or a call without a date skips only the date range, not the right.
// Form may be null, in which case the answer is the same but no message is recorded.
bool IslemYetkiKontrol(int Modul, int Program, const QString& Islem, const QString& EkBilgi, platform::TDateTime Tarih_,
                       THataForm* Form)
{
    core::TBasisClass* session = core::CurrentSession();
    if (!session)
        return false;
    // One -1 is enough to replace both numbers: Modul 1 with Program -1 takes module and program
    // from the session, so the 1 is dropped. The session must then hold the right values, which
    // BelgeModulProgramAyarla sets.
    if (Modul == -1 || Program == -1) {
        Modul = session->Vorelk_Modul();
        Program = session->Vorelk_Program();
    }
    const auto module = static_cast<std::int16_t>(Modul);
    const auto program = static_cast<std::int16_t>(Program);
    const std::uint8_t bit = IslemHakki(Islem);
    if ((erp::ProgramHakki(module, program) & bit) == 0 || bit == 0) {
        if (Form)
            Form->Ekle(false, 0, 0, THataTip::htAcik,
                       core::MesajGetir(IslemMesaji) + Islem + CrLf + core::MesajGetir(IslemYetkisiYok) + CrLf +
                           EkBilgi);
        return false;
    }

    // The program's own range is used only if both ends are real dates in the right order. If one
    // end is missing or the range is reversed, both ends are replaced by the user's lock range, so
    // the two sources are never mixed.
    platform::TDateTime first, last;
    erp::ProgramTarihAraligi(module, program, first, last);
    if (first.Value() <= TarihYok || last.Value() <= TarihYok || first > last) {
        first = session->VrnUser_tKilit_Bas();
        last = session->VrnUser_TKilit_Bit();
    }
    if (Tarih_.Value() <= TarihYok || session->AdminMi())
        return true;

    const QString head =
        core::MesajGetir(IslemMesaji) + Islem + CrLf + core::MesajGetir(TarihMesaji) + Tarih(Tarih_) + CrLf;
    // Both ends belong to the range. Permission is recorded too, as an htBilgi entry, so a filled
    // form does not by itself mean a refusal.
    if (Tarih_ >= first && Tarih_ <= last) {
        if (Form)
            Form->Ekle(false, 0, 0, THataTip::htBilgi, head + core::MesajGetir(TarihIzinli));
        return true;
    }
    if (Form)
        Form->Ekle(false, 0, 0, THataTip::htAcik,
                   head + core::MesajGetir(TarihAraliginDisinda) + Tarih(first) + QLatin1Char('-') + Tarih(last) +
                       CrLf + core::MesajGetir(TarihYetkisiYok) + CrLf + EkBilgi);
    return false;
}

bool KullaniciProgIzni119(const QString& Islem, bool Goster, platform::TDateTime Tarih_)
{
    return KullaniciProgIzni(119, Islem, Goster, Tarih_);
}

bool KullaniciProgIzni120(const QString& Islem, bool Goster, platform::TDateTime Tarih_)
{
    return KullaniciProgIzni(120, Islem, Goster, Tarih_);
}

// Finds the header of document No and leaves the result open in Q, where FTIRSIP tells which code
// matched. An empty Cari searches across all customers.
bool BelgeUstBul(data::TXQuery& Q, TAltFat Kind, const QString& No, bool Kilitle, const QString& Cari)
{
    const core::TBasisClass* session = core::CurrentSession();
    const TAltFatInfo& info = AltFatInfo(Kind);
    QString kinds;
    // A waybill may be stored under its own code, the one kept beside an invoice, or the split
    // one. With Satis set, for example, afSIrs also looks for 'A' and 'E'; afAIrs looks for 'B'
    // and 'F'. Other kinds have a single code.
    if (Kind == TAltFat::afSIrs || Kind == TAltFat::afAIrs)
        kinds = core::Sql("((FTIRSIP = {own}) Or (FTIRSIP = {kept}) Or (FTIRSIP = {split}))",
                          {{"own", Kod(AltFatKodu(Kind))},
                           {"kept", Kod(SaklananIrsaliyeKodu(Kind))},
                           {"split", Kod(ParcaliIrsaliyeKodu(Kind))}});
    else
        kinds = core::Sql("(FTIRSIP = {own})", {{"own", Kod(AltFatKodu(Kind))}});
    // Built once because the locking call below needs the same condition a second time; two
    // separate texts could drift apart and name different rows. Without a session "1 = 1" keeps
    // the statement valid but applies no scope.
    const QString condition =
        core::Sql("{scope} And {kinds} And FatIrs_No = {number}{customer}",
                  {{"scope", session ? session->WhereXValue() : QStringLiteral("1 = 1")},
                   {"kinds", kinds},
                   {"number", core::Trnk(No)},
                   {"customer", Cari.isEmpty() ? QString() : QStringLiteral(" And Cari_Kodu = ") + core::Trnk(Cari)}});
    const QString sql = core::Sql(R"(
        Select FTIRSIP, FatIrs_No, Cari_Kodu From {header} {nolock}
        Where {condition})",
                                  {{"header", QLatin1String(info.HeaderTable)},
                                   {"nolock", Kilitle ? QString() : data::NoLockHint()},
                                   {"condition", condition}});
    // The locking read carries no NOLOCK hint and also hands RecSQL the screen table and the
    // condition.
    if (Kilitle)
        Q.RecSQL(sql, QLatin1String(info.ScreenHeaderTable), condition);
    else
        Q.RecSQL(sql);
    return !Q.Eof();
}

// Builds the Select for the lines of one document. There are two shapes: with S.StokKarti the
// screen lines are combined with the stock card tables, otherwise the line table gets optional
// joins for details, depot name, configuration and FATURASTSABIT. S.Sade turns those optional
// joins off.
QString StokSabitSQL(const QString& Alanlar, TAltFat Kind, QChar GCKod, const TStokSabitSecenek& S, const QString& Sube,
                     const QString& No, const QString& Cari, QChar AltKod, const TGnlKalem* Kalem)
{
    const TAltFatInfo& info = AltFatInfo(Kind);
    const QString line = QLatin1String(S.Tablo || S.StokKarti ? info.ScreenLineTable : info.LineTable);
    // Null when there is no session or it is of another type; the depot name and ESNYAPMAS joins
    // are then left out.
    const auto* erp = dynamic_cast<const erp::TG_VClass*>(core::CurrentG_V());
    const bool depoIsmi = (Kind == TAltFat::afDepo || Kind == TAltFat::afLokalDepo) && erp &&
                          erp->Local_Depo() == u'E' && !S.Sade && !S.StokKarti;
    const bool esnek = erp && erp->EsnekYapVarMi() && !S.Sade && !S.StokKarti;
    const bool detay = S.KalemDetay && !S.Sade && !S.StokKarti;
    const bool stSabit = S.FaturaStSabit && !S.Sade && !S.StokKarti;

    // Alanlar must not be empty when the whole statement is wanted, since every further column is
    // added with a leading comma. TOP 1 is SQL Server syntax, so on another database S.Top1 does
    // not limit the rows and the caller must cope with several.
    QString select = QStringLiteral("Select ") +
                     (S.Top1 && OnSqlServer() ? QStringLiteral(" TOP 1 ") : QStringLiteral(" ")) + Alanlar;
    QString from;
    // STSABIT and the line table are listed with commas and have no join condition here. The
    // StokKarti conditions at the end of the Where tie the cards together; without them every line
    // would be paired with every card. TBLSTBIRIM is joined twice, as LBR through L_YEDEK1 and as
    // IBR through I_YEDEK1. The _1 names keep card columns such as SUBE_KODU distinguishable from
    // the line's column of the same name.
    if (S.StokKarti) {
        select += QStringLiteral(", ") + line +
                  QStringLiteral(".*, STSABIT.*, STSABITEK.TUR, STSABITEK.B_YEDEK1,"
                                 " STSABITEK.KULL1S, STSABITEK.KULL2S, STSABITEK.KULL3S,"
                                 " STSABITEK.KULL4S, STSABITEK.KULL5S, STSABITEK.KULL6S,"
                                 " STSABITEK.KULL7S, STSABITEK.KULL8S, STSABITEK.F_YEDEK1,"
                                 " STSABITEK.I_YEDEK1, STSABITEK.L_YEDEK1,"
                                 " LBR.PAY LBR_PAY, LBR.PAYDA LBR_PAYDA,"
                                 " LBR.OLCUBIRIMI LBR_OLCUBIRIMI, IBR.PAY IBR_PAY,"
                                 " IBR.PAYDA IBR_PAYDA, IBR.OLCUBIRIMI IBR_OLCUBIRIMI,"
                                 " STSABIT.B_YEDEK7 B_YEDEK7_1, STSABIT.L_YEDEK9 L_YEDEK9_1,"
                                 " STSABIT.F_YEDEK4 F_YEDEK4_1, STSABIT.SUBE_KODU SUBE_KODU_1");
        from = QStringLiteral(" From  TBLSTSABIT STSABIT, ") + line +
               QStringLiteral(",   TBLSTSABITEK STSABITEK  LEFT OUTER JOIN TBLSTBIRIM LBR ON (LBR.INCKEYNO = "
                              "STSABITEK.L_YEDEK1) LEFT OUTER JOIN TBLSTBIRIM IBR ON (IBR.INCKEYNO = "
                              "STSABITEK.I_YEDEK1)");
    } else {
        if (depoIsmi)
            select += QStringLiteral(",  STOKDP.DEPO_ISMI CLC_DEPO_ISMI ");
        if (detay)
            select += QStringLiteral(" ,KALEMDETAY.* ");
        if (esnek)
            select += QStringLiteral(", ESNYAPMAS.YAPACIK CLC_YAPACIK ");
        if (stSabit)
            select += QStringLiteral(",FATURASTSABIT.* ");
        from = QStringLiteral(" From ") + line;
        if (esnek)
            from += QStringLiteral(" LEFT OUTER JOIN ESNYAPMAS ON (ESNYAPMAS.YAPKOD = ") + line +
                    QStringLiteral(".YAPKOD)");
        // TABLOTIPI is part of the join because KALEMDETAY serves several line tables whose
        // INCKEYNO values may coincide. A kind stored under '6', for example, joins only rows of
        // type 2. The outer join keeps lines that have no detail.
        if (detay)
            from += QStringLiteral(" LEFT OUTER JOIN KALEMDETAY ON (") + line +
                    QStringLiteral(".INCKEYNO = KALEMDETAY.REFINCKEYNO AND KALEMDETAY.TABLOTIPI=") +
                    QString::number(KalemTabloTipiKod(AltFatKodu(Kind))) + QLatin1Char(')');
        // An inner join, unlike the others: a line whose stock code is absent from FATURASTSABIT
        // drops out of the result.
        if (stSabit)
            from += QStringLiteral(" INNER JOIN FATURASTSABIT ON(") + line +
                    QStringLiteral(".STOK_KODU = FATURASTSABIT.STOK_KODU)");
        if (depoIsmi)
            from += QStringLiteral(" LEFT OUTER JOIN STOKDP ON (STOKDP.DEPO_KODU = ") + line +
                    QStringLiteral(".I_YEDEK8 )");
    }

    // Once a stock card table is joined, a bare column name could belong to more than one table,
    // so the line table is named. The branch column is also qualified for S.Top1.
    const QString prefix = stSabit || S.StokKarti ? line + QLatin1Char('.') : QString();
    const QString branchPrefix = stSabit || S.StokKarti || S.Top1 ? line + QLatin1Char('.') : QString();
    // Sub-code 'M' forces 'G' whatever the caller passed. Otherwise a non-blank GCKod wins, and a
    // null or blank one falls back to the kind's own direction: GCKod 'C' with AltKod 'M' still
    // gives 'G'.
    const QChar gc = AltKod == u'M'                     ? QChar(u'G')
                     : !GCKod.isNull() && GCKod != u' ' ? GCKod
                                                        : QChar::fromLatin1(info.GC);
    QString where = QStringLiteral(" Where ") + prefix + QStringLiteral("STHAR_FTIRSIP = ") + Kod(AltFatKodu(Kind)) +
                    QStringLiteral(" And ") + prefix + QStringLiteral("StHar_GCKod = ") + Kod(gc) +
                    QStringLiteral(" And ") + prefix + QStringLiteral("Sthar_BGTip in ( ") +
                    Kod(QChar::fromLatin1(info.BG)) + QLatin1Char(',') + Kod(u'I') + QStringLiteral(")") +
                    QStringLiteral(" And ") + prefix + QStringLiteral("FisNo = ") + core::Trnk(No);
    // Depot lines are found by number alone; for these kinds Cari is ignored.
    const bool depo = Kind == TAltFat::afDepo || Kind == TAltFat::afLokalDepo || Kind == TAltFat::afAmbarG ||
                      Kind == TAltFat::afAmbarC;
    if (!depo)
        where += QStringLiteral(" And ") + prefix + QStringLiteral("Sthar_Aciklama = ") + core::Trnk(Cari);
    const bool siparis = Kind == TAltFat::afASip || Kind == TAltFat::afSSip;
    // The comparison lets through neither a null nor a blank sub-code. 'S' on an order adds no
    // condition. For afDepo without a sub-code, lines marked 'X' are excluded, and the Is null
    // branch is needed because a null C_Yedek6 does not satisfy "<> 'X'" in SQL.
    if (AltKod > u' ' && !(siparis && AltKod == u'S'))
        where += QStringLiteral(" And ") + prefix + QStringLiteral("C_Yedek6 = ") + Kod(AltKod);
    else if (Kind == TAltFat::afDepo && (AltKod.isNull() || AltKod == u' '))
        where += QStringLiteral(" And ((") + prefix + QStringLiteral("C_Yedek6 <> ") + Kod(u'X') +
                 QStringLiteral(") or (") + prefix + QStringLiteral("C_Yedek6 Is null))");
    // S.SubeAtla takes effect only for these kinds; for the rest the branch condition stays
    // whenever Sube is given. Sube goes in without quotes, so it must already be a number in text
    // form.
    const bool skippable = Kind == TAltFat::afSFat || Kind == TAltFat::afAFat || siparis ||
                           Kind == TAltFat::afAlTeklif || Kind == TAltFat::afSatTeklif || Kind == TAltFat::afAlTalep ||
                           Kind == TAltFat::afSatTalep;
    if (!Sube.isEmpty() && !(S.SubeAtla && skippable))
        where += QStringLiteral(" And ") + branchPrefix + QStringLiteral("Sube_Kodu = ") + Sube;
    if (S.StokKarti) {
        where += QStringLiteral(" And STSABIT.Stok_Kodu = ") + core::Trnk(Kalem ? Kalem->STra_KOD : QString());
        where += QStringLiteral(" And  STSABIT.Stok_Kodu = Stsabitek.stok_kodu");
    }
    where += data::WorkPlaceMarker();
    // The short form still starts with " Where ", and its column prefixes follow the same options,
    // so the caller's own From must name the same line table.
    return S.SadeceWhere ? where : select + from + where;
}

// A null character gives "= NULL", which suits an assignment in an Update. Used as a condition it
// matches nothing in standard SQL, not even null columns.
QString AlanEsittirSQL(const QString& Alan, QChar Karakter)
{
    if (Karakter.isNull())
        return Alan + QStringLiteral(" = NULL");
    return Alan + QStringLiteral(" = ") + Kod(Karakter);
}

// Takes the latest rate on or before the date: with rates on the 5th and the 8th, a request for
// the 10th gets that of the 8th. Sutun counts from 1, so 2 reads Dov_Satis. A result of 0 can mean
// a column out of range or no rate, so test it before dividing.
double DovizKuruGetir(data::TXQuery& Q, int Sutun, int Doviz, platform::TDateTime Tarih_)
{
    if (Sutun <= 0 || Sutun > 5)
        return 0;
    Q.RecSQL(core::Sql(
        R"(
        Select Dov_Alis, Dov_Satis, Eff_Alis, Eff_Satis, Tarih From Doviz {nolock}
        Where Tarih <= {date} And Sira = {currency}
        Order by Tarih Desc)",
        {{"nolock", data::NoLockHint()}, {"date", core::DBDateStr(Tarih_)}, {"currency", QString::number(Doviz)}}));
    if (Q.Eof())
        return 0;
    return Q.Fields(Sutun - 1).AsFloat();
}

// Tur selects the table in which the code is looked up. Isim is cleared first, so after a false
// result it never holds an older name.
bool KodIsmiGetir(data::TXQuery& Q, QChar Tur, const QString& Kod_, bool KodIle, QString& Isim)
{
    Isim.clear();
    if (Kod_.isEmpty())
        return false;
    const char* statement = nullptr;
    const char* nameColumn = nullptr;
    switch (Tur.unicode()) {
    case u'A':
        statement = "Select AnaKod, AnaIsmi From MaliAnag {nolock} Where AnaKod = {code}";
        nameColumn = "ANAISMI";
        break;
    case u'G':
        statement = "Select GRUPKOD, Isim From MaliGrup {nolock} Where GrupKod = {code}";
        nameColumn = "ISIM";
        break;
    case u'M':
        statement = "Select MKod, MuhKod , ACIKLAMA From Masraf {nolock} Where MKod = {code}";
        nameColumn = "MUHKOD";
        break;
    // 'F' is accepted without a query, so a true result can come with an empty Isim.
    case u'F': return true;
    case u'S':
        statement = "Select Stok_Kodu, Stok_Adi From StSabit {nolock} Where Stok_Kodu = {code}";
        nameColumn = "STOK_ADI";
        break;
    default: return false;
    }
    Q.RecSQL(core::Sql(statement, {{"nolock", data::NoLockHint()}, {"code", core::Trnk(Kod_)}}));
    if (Q.Eof())
        return false;
    Isim = Q.FieldByName(QLatin1String(nameColumn)).AsString();
    // For 'M' the name is MUHKOD, and the description follows only with KodIle. Code 10 with
    // MUHKOD 770 and ACIKLAMA Rent ends as "10 :  770 : Rent", the code being put in front by the
    // next step.
    if (Tur == u'M' && KodIle)
        Isim += QStringLiteral(" : ") + Q.FieldByName(QStringLiteral("ACIKLAMA")).AsString();
    if (KodIle && !Isim.isEmpty())
        Isim = Kod_ + QStringLiteral(" :  ") + Isim;
    return true;
}

// An unknown depot gives an empty text, the same as a depot stored without a name.
QString DepoAdiGetir(data::TXQuery& Q, int DepoKodu)
{
    Q.RecSQL(core::Sql(" SELECT DEPO_ISMI CLC_DEPO_ISMI FROM STOKDP {nolock} WHERE DEPO_KODU = {depot}",
                       {{"nolock", data::NoLockHint()}, {"depot", QString::number(DepoKodu)}}));
    return Q.Eof() ? QString() : Q.Fields(0).AsString();
}

// Highest STRA_IRSKONT already used by the split waybills of this customer and number; 0 when
// there are none.
int IrsaliyeSonSiraNo(data::TXQuery& Q, const TUstBilgiler& Ust, TAltFat Kind)
{
    const QChar split = Kind == TAltFat::afSFat ? QChar(u'E') : QChar(u'F');
    Q.RecSQL(core::Sql(R"(
        SELECT MAX(STRA_IRSKONT) FROM STHAR {nolock}
        WHERE STHAR_ACIKLAMA = {customer} AND STHAR_FTIRSIP = {split} AND IRSALIYE_NO = {number})",
                       {{"nolock", data::NoLockHint()},
                        {"customer", core::Trnk(Ust.Cari.Kod)},
                        {"split", Kod(split)},
                        {"number", core::Trnk(Ust.FatIrs_No)}}));
    // MAX over no rows still returns one row holding null, so testing Eof alone would not catch
    // the empty case.
    return Q.Eof() || Q.Fields(0).IsNull() ? 0 : static_cast<int>(Q.Fields(0).AsInteger());
}

// False also when IADETESMIK is not 'E', so it does not prove that the order line has no
// movements. It uses a query of its own and leaves the caller's result untouched.
bool SipKalemHareketVar(int SipKont, const QString& SipNo)
{
    if (KutuphanePrm().IADETESMIK != u'E')
        return false;
    data::TXQuery query;
    query.RecSQL(
        core::Sql(R"(
        Select * From StHar {nolock} Where Sthar_Sipnum = {order}
        And ((Sthar_Ftirsip = '1') or (Sthar_Ftirsip = '3'))
        And Stra_SipKont = {line} And I_Yedek8 = 255)",
                  {{"nolock", data::NoLockHint()}, {"order", core::Trnk(SipNo)}, {"line", QString::number(SipKont)}}));
    return !query.Eof();
}

// Returns the content of the line field that AsortiAlan selects, not the field's name; a Sira
// outside 1 to 4 gives an empty text.
QString AsortiSahaAdi(const TGnlKalem& Kalem)
{
    switch (AsortiAlan().Sira) {
    case 1: return Kalem.Ekalan;
    case 2: return Kalem.Ekalan1;
    case 3: return Kalem.ReferansKodu;
    case 4: return Kalem.S_Yedek2;
    default: return {};
    }
}

void KalemDetayKopyala(TGnlKalemDetay& Hedef, const TGnlKalemDetay& Kaynak)
{
    Hedef = Kaynak;
}

int SirketYili()
{
    const core::TBasisClass* session = core::CurrentSession();
    return session ? session->SirketYili() : 0;
}

// 0 stands for a missing parameter row and is no month, so callers must test it before calculating
// with it. Unlike MaliyetAyari, this lets exceptions through.
int MaliYilBaslangicAyi()
{
    const data::TXQuery* row = erp::GetCachedPrmQuery(data::PRM_MUHASEBE, nullptr, false, -1);
    if (!row || !row->Active() || row->Eof())
        return 0;
    return static_cast<int>(row->FieldByName(QStringLiteral("BASAY")).AsInteger());
}

bool OnayliSurum5012Mi()
{
    return core::OnayliSurumKontrol(5, 0, 12, false);
}

// Tests the connection by beginning a transaction on it. After true that transaction is not ended
// here, so the caller has to finish it; after false the user has already seen the message.
bool DBBaglantiKontrol(data::TXQuery& Q)
{
    if (data::BeginTransac(Q.Connection()))
        return true;
    core::ShowVorelkMesaj(core::MesajGetir(BaglantiKurulamadi), core::MessageKind::Error);
    return false;
}

// Writes only when the value really differs, so that an unchanged field is not assigned again.
void AlanDegerAta(data::TXQuery& Q, const QString& Alan, const platform::Variant& Deger)
{
    data::TXField& field = Q.FieldByName(Alan);
    const platform::Variant current = field.AsVariant();
    // In a one-character text field empty and blank count as equal, so a blank does not replace an
    // empty value.
    if (field.IsText() && field.Size() == 1 && current.ToString().isEmpty() && Deger.ToString().trimmed().isEmpty())
        return;
    // An Extra field is compared without conversion. A value of another type is ignored silently,
    // so the caller must pass the type the field already has.
    if (field.Extra) {
        if (Deger.Type() == current.Type() && !(Deger == current))
            field.SetAsVariant(Deger);
        return;
    }
    // The comparison uses the value converted for the field, so a mere difference in type is not
    // taken for a change.
    if (!(field.Convert(Deger) == current))
        field.SetAsVariant(Deger);
}

// One instance for the whole process, created on the first call. It is returned by reference, so a
// change made through it is seen by later readers such as SipKalemHareketVar.
PARAM& KutuphanePrm()
{
    static PARAM prm;
    return prm;
}

// Swaps raw bytes without running constructors or assignments, so it suits only trivially copyable
// data. Both blocks must hold at least Uzunluk bytes and must not overlap, as memcpy requires.
void BellekTakas(void* A, void* B, std::size_t Uzunluk)
{
    std::vector<unsigned char> temp(Uzunluk);
    std::memcpy(temp.data(), A, Uzunluk);
    std::memcpy(A, B, Uzunluk);
    std::memcpy(B, temp.data(), Uzunluk);
}

void OdakVeSec(QWidget* Edit, bool Sec)
{
    // Without this test the focus could be requested for a field that cannot take it. isVisible is
    // also false while a parent window is hidden, so a call before the form is shown does nothing.
    if (!Edit || !Edit->isEnabled() || !Edit->isVisible() || Edit->focusPolicy() == Qt::NoFocus)
        return;
    Edit->setFocus();
    // Only a QLineEdit has its text selected; other widgets just receive the focus, whatever Sec
    // says.
    if (auto* text = qobject_cast<QLineEdit*>(Edit); text && Sec)
        text->selectAll();
}

} // namespace documents
