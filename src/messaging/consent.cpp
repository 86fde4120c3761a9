/*
 * Sorts the recipients of a mail or SMS into permitted and inhibited ones by the consent rows in
 * force today. IletisimIzniKontrolEt reads the company's settings and, when the filter is on,
 * builds a TIletisimIzinKontrol. GetKontrolSonuc must fill FKontrolDict before the addresses are
 * looked up in it. Table entries and recipients both pass through ConsentKey, so blanks around an
 * address and its letter case do not prevent a match.
 */
#include "messaging/consent.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "data/query.h"
#include "messaging/mime_writer.h"

namespace messaging {

namespace {

// Its text fills the HATA column of the log row written for an inhibited address.
constexpr core::Message ConsentRefused{core::Module::Vorelk, 6233};

// Only a state that compares equal to "Y" refuses; another value, such as an empty one, counts as
// consent.
bool Refuses(const QString& state)
{
    return core::DBCompareText(state, QStringLiteral("Y")) == 0;
}

// An empty or blank setting reads as "H", and the caller treats whatever is not "E" as off. A
// stored " evet" gives "E".
QString FirstLetter(const data::TXQuery& query, const char* column)
{
    const QString value = query.FieldByName(QString::fromLatin1(column)).AsString().trimmed();
    return value.isEmpty() ? QStringLiteral("H") : value.left(1).toUpper();
}

} // namespace

QString ConsentKey(const QString& entry)
{
    return core::DBUpperCase(entry.trimmed());
}

TIletisimIzinKontrol::TIletisimIzinKontrol(TKontrolTipi pKontrolTipi, const QString& Adres, const QString& CCAdres,
                                           bool IzinKaydiZorunlu)
    : FKontrolTipi(pKontrolTipi), FIzinKaydiZorunlu(IzinKaydiZorunlu), FNewAdressStr(Adres), FNewCCAdressStr(CCAdres)
{
}

void TIletisimIzinKontrol::AddConsentRow(const QString& addresses, const QString& state)
{
    const bool refuses = Refuses(state);
    for (const QString& entry : SplitAddresses(addresses)) {
        const QString key = ConsentKey(entry);
        // A stored 0 is final, which makes the order of the rows irrelevant: consent then refusal
        // turns 1 into 0, and refusal then consent leaves the 0 in place.
        auto found = FKontrolDict.find(key);
        if (found == FKontrolDict.end())
            FKontrolDict.insert(key, refuses ? 0 : 1);
        else if (refuses)
            *found = 0;
    }
}

void TIletisimIzinKontrol::IzinleriOku()
{
    const QString today = core::Trnk(core::DBDateStr(platform::TDateTime::Today()));
    data::TXQuery query;
    // Both bounds are inclusive, so a row that starts or ends today counts. A null date fails its
    // comparison and leaves the row out.
    query.RecSQL(core::Sql(
        "SELECT EMAIL_TELNO, IZIN_DURUMU FROM ILETISIMGONDERIKONTROL WHERE BASLANGIC_TARIHI <= "
        "{today} AND BITIS_TARIHI >= {today} AND IZIN_TIPI = {kind}",
        {{"today", today},
         {"kind", core::Trnk(FKontrolTipi == TKontrolTipi::tipEposta ? QStringLiteral("E") : QStringLiteral("T"))}}));
    const data::TXField& addresses = query.FieldByName(QStringLiteral("EMAIL_TELNO"));
    const data::TXField& state = query.FieldByName(QStringLiteral("IZIN_DURUMU"));
    for (; !query.Eof(); query.Next())
        AddConsentRow(addresses.AsString(), state.AsString());
}

void TIletisimIzinKontrol::AdresleriAyir()
{
    // With a row of 1 for A, a row of 0 for B and no row for C, the list A;B;C gives A;C permitted
    // and B inhibited, or A permitted and B;C inhibited when a row is mandatory. The lists keep
    // the address as typed, not its key.
    auto sort = [this](const QString& list, QStringList& permitted, QStringList& inhibited) {
        permitted.clear();
        inhibited.clear();
        for (const QString& entry : SplitAddresses(list)) {
            const auto found = FKontrolDict.constFind(ConsentKey(entry));
            const bool allowed = found != FKontrolDict.constEnd() ? *found == 1 : !FIzinKaydiZorunlu;
            (allowed ? permitted : inhibited) << entry;
        }
    };
    sort(FNewAdressStr, FPermittedAdressList, FInhibitedAdressList);
    sort(FNewCCAdressStr, FPermittedCCAdressList, FInhibitedCCAdressList);
    // The input strings are overwritten with the permitted part, so a second call would sort only
    // what passed the first time.
    FNewAdressStr = FPermittedAdressList.join(QLatin1Char(';'));
    FNewCCAdressStr = FPermittedCCAdressList.join(QLatin1Char(';'));
}

void TIletisimIzinKontrol::GetKontrolSonuc()
{
    IzinleriOku();
    AdresleriAyir();
}

void IletisimIzniKontrolEt(int Tip, const QString& Kime, const QString& Bilgi, const QString& Gonderen,
                           const QString& Konu, const QString& Dosyalar, TKvkkIzinArr& Sonuc)
{
    // Set before the first return, so that wherever the function leaves early the caller finds its
    // addresses unfiltered and no warning.
    Sonuc = {Kime, Bilgi, QString()};
    core::TBasisClass* session = core::CurrentSession();
    if (!session || session->VorelkPrg() != core::TVorelkProgram::npProf)
        return;
    data::TXQuery settings;
    settings.RecSQL(QStringLiteral("SELECT EPOSTAIZIN, SMSIZIN, EPOSTAUYARI, SMSUYARI FROM KVKKPARAM"));
    if (settings.Eof())
        return;
    // Every Tip other than 0 is handled as SMS.
    const bool mail = Tip == 0;
    const bool filterOn = FirstLetter(settings, mail ? "EPOSTAIZIN" : "SMSIZIN") == QLatin1String("E");
    const bool warn = FirstLetter(settings, mail ? "EPOSTAUYARI" : "SMSUYARI") == QLatin1String("E");
    if (!filterOn)
        return;
    TIletisimIzinKontrol check(mail ? TKontrolTipi::tipEposta : TKontrolTipi::tipSMS, Kime, Bilgi,
                               core::PrgParamBool(QStringLiteral("KVKK"), QStringLiteral("ILETISIM_IZNI_ZORUNLU")));
    check.GetKontrolSonuc();
    Sonuc[0] = check.NewAdressStr();
    Sonuc[1] = check.NewCCAdressStr();
    // Turning warnings off hides the list from the caller only; the addresses are still removed
    // and, for mail, still logged.
    if (warn)
        Sonuc[2] = check.GlobalInhibitedAdressList().join(QLatin1Char(';'));
    if (!mail)
        return;
    const QString today = core::Trnk(core::DBDateStr(platform::TDateTime::Today()));
    // The value enters the statement unquoted, so a blank one would leave a gap in the VALUES
    // list; 0 takes its place.
    const QString scope = session->GetValue().trimmed().isEmpty() ? QStringLiteral("0") : session->GetValue();
    data::TXQuery log;
    // An address inhibited both as recipient and as copy stands twice in this list and gets two
    // rows.
    for (const QString& address : check.GlobalInhibitedAdressList())
        log.Execute(core::Sql(
            "INSERT INTO TBLEPOSTALOG (SUBE_KODU, TARIH, KAYITYAPANKUL, KIMDEN, KIME, KOPYA, KONU, MESAJ, DOSYALAR, "
            "MODNO, PRGNO, GONDERIMDURUM, HATA, KAYITTARIHI) VALUES ({scope}, {today}, {user}, {from}, {to}, '', "
            "{subject}, '', {files}, {module}, {program}, '0', {error}, {today})",
            {{"scope", scope},
             {"today", today},
             {"user", core::Trnk(session->Vorelk_User_Name())},
             {"from", core::Trnk(Gonderen)},
             {"to", core::Trnk(address)},
             {"subject", core::Trnk(Konu)},
             {"files", core::Trnk(Dosyalar)},
             {"module", core::Trnk(QString::number(session->Vorelk_Modul()))},
             {"program", core::Trnk(QString::number(session->Vorelk_Program()))},
             {"error", core::Trnk(core::MesajGetir(ConsentRefused))}}));
}

} // namespace messaging
