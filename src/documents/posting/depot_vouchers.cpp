// The voucher of a depot or warehouse document: the value of the goods moves between the stock accounts and the
// account of the warehouse movement or of the stock in transit (the receiving branch's on a transfer).
#include "documents/posting/document_voucher.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "documents/lines/document.h"
#include "documents/lines/information_form.h"
#include "documents/lines/lines.h"
#include "erp/erp_session.h"
#include "erp/integration.h"

namespace documents {

namespace {

// Builds the accounting voucher of depot transfers and of warehouse receipts and issues.
// DepoAmbarMuhFisi decides the rows, fills the one work row Fis.Satir again and again, hands it to
// MuhSatirRapor, and saves the voucher with MuhFisKaydet once the rows have passed. The stock side
// is either one row for the gross amount or a breakdown: by the account list when projects or
// references are tracked, by VAT key otherwise. A failed row or account lookup returns false
// before anything is saved.
constexpr core::Message AlanSubeBulundu{core::Module::Fatura, 1475};
constexpr core::Message AlanSubeYok{core::Module::Fatura, 1476};
constexpr int AciklamaUzunluk = 50;

// These pairs go to MuhSatirRapor as the messages for a row that succeeds and one that fails, so
// each pair must keep that order.
constexpr int StokVar = 1499, StokYok = 1500;
constexpr int CikisAnahtarVar = 1503, CikisAnahtarYok = 1504;
constexpr int AlanTransferVar = 1505, AlanTransferYok = 1506;
constexpr int GirisAnahtarVar = 1507, GirisAnahtarYok = 1508;
constexpr int AmbarVar = 1509, AmbarYok = 1510;
constexpr int ListeVar = 1513, ListeYok = 1514;

bool Evet(QChar c)
{
    return c == u'E';
}

bool ProjeTakibi(const PARAM& p)
{
    const auto* session = core::CurrentSession();
    return (session && Evet(session->Proje_Uygulamasi())) || Evet(p.RefSor);
}

} // namespace

// A warehouse document takes the user's text only if there is one and the setting allows it. The
// cut to 50 comes last, so a long text loses its end.
QString TGnlFat::DepoAmbarMuhAciklama() const
{
    QString text;
    if (FAltFat == TAltFat::afAmbarG || FAltFat == TAltFat::afAmbarC) {
        if (!Ust.Aciklama.isEmpty() && Prm.Ambar_Acik_Kul == u'E')
            text = Ust.FatIrs_No + QLatin1Char(' ') + Ust.Aciklama;
        else
            text = Ust.FatIrs_No + QLatin1Char(' ') +
                   QLatin1String(FAltFat == TAltFat::afAmbarG ? "AMB.GIR." : "SARFIYAT");
    } else {
        text = Ust.FatIrs_No + QStringLiteral(" TALEP FISI");
    }
    return text.left(AciklamaUzunluk);
}

// The second pass asks for the entry branch, the first for the exit branch. An empty ALIS_HES_DET
// counts as 'H', which the voucher posts as one row on the branch's account. If the branch has no
// parameter row, Hesap and Detay keep the caller's values and the failure text is passed on.
bool TGnlFat::AlanSubeTransferHesabi(bool IkinciGecis, QString& Hesap, QChar& Detay)
{
    const std::int16_t sube = IkinciGecis ? Ust.GirisCikisKod.Giris : Ust.GirisCikisKod.Cikis;
    data::TXQuery q;
    q.RecSQL(core::Sql("Select SAT_HES_KOD3,ALIS_HES_DET From TBLParam Where Sube_Kodu = {branch}",
                       {{"branch", QString::number(sube)}}));
    const bool found = !q.Eof();
    if (found) {
        Hesap = q.FieldByName(QStringLiteral("SAT_HES_KOD3")).AsString().trimmed();
        const QString detay = q.FieldByName(QStringLiteral("ALIS_HES_DET")).AsString();
        Detay = detay.isEmpty() ? QChar(u'H') : detay.at(0);
    }
    return FHata->EkleOK(found, QString::number(sube) + QLatin1Char(' ') + core::MesajGetir(AlanSubeBulundu),
                         QString::number(sube) + QLatin1Char(' ') + core::MesajGetir(AlanSubeYok));
}

// The text arrives already cut to 50 characters and is cut again, so a reference shows only as far
// as there is room left.
void TGnlFat::DepoAciklamaAta(TMuhFis& Fis, const QString& Ref, bool Refli) const
{
    QString text = DepoAmbarMuhAciklama();
    if (Refli && !Ref.trimmed().isEmpty())
        text += QStringLiteral(" R:") + Ref.trimmed();
    Fis.Satir.Aciklama = text.left(AciklamaUzunluk);
}

// A list entry reads key=value. The key's second and third pieces are the reference and the
// project; the third piece of the value is the VAT key with a sign in front, so "+18" gives 18.
// Since entries are taken off as they are posted, a filled list serves for one run.
bool TGnlFat::DepoHesapListesiSatirlari(TMuhFis& Fis, int Slot, double Isaret)
{
    const bool miktarGecsin = Evet(erp::CurrentGV()->Ent_F().mik_muha_gecsin());
    erp::Enteg_rec& s = Fis.Satir;
    // The list is used up from the front.
    while (!Fis.HesapListesi.isEmpty()) {
        const QString entry = Fis.HesapListesi.front();
        // The amounts must be read before the entry is removed, because position 0 is the next
        // entry afterwards.
        const auto [tutar, miktar] = TMuhFis::ListeDegeri(Fis.HesapListesi, 0);
        Fis.HesapListesi.removeFirst();
        const QStringList key = entry.left(entry.indexOf(u'=')).split(MuhAyrac);
        const QString deger = entry.mid(entry.indexOf(u'=') + 1).section(MuhAyrac, 2, 2);
        const int kdvKey = deger.mid(1).toInt(); // after the "+"
        bool ok = true;
        s.Kod = StokKaydiHesabi(Fis, kdvKey, Slot, false, ok);
        if (!ok)
            return false;
        const QString ref = key.value(1).trimmed();
        const bool refli = RefKodluHesapMi(Fis, s.Kod);
        if (refli)
            s.MuhRefKod = ref;
        else
            s.proje_kodu = key.value(2).trimmed();
        DepoAciklamaAta(Fis, ref, refli);
        s.Tutar = Isaret * tutar;
        s.Miktar = miktarGecsin ? miktar : 0;
        if (!MuhSatirRapor(Fis, QChar(), MuhSatirTipi::Mal, ListeVar, ListeYok))
            return false;
    }
    return true;
}

// Posts one row for each VAT key with an amount other than 0. RefKoru clears a reference left in
// the work row when the account takes none; without it the reference stays as it was.
bool TGnlFat::DepoKdvAnahtariSatirlari(TMuhFis& Fis, int Slot, double Isaret, int Ok, int Nok, bool RefKoru)
{
    erp::Enteg_rec& s = Fis.Satir;
    for (int i = 0; i < Fis.NetTutarlar.Count(); ++i) {
        const double tutar = Fis.NetTutarlar.GetMap(i);
        if (tutar == 0)
            continue;
        const int key = Fis.NetTutarlar.GetKey(i);
        bool ok = true;
        s.Kod = StokKaydiHesabi(Fis, key, Slot, false, ok);
        if (!ok)
            return false;
        if (RefKoru && !RefKodluHesapMi(Fis, s.Kod))
            s.MuhRefKod.clear();
        DepoAciklamaAta(Fis, {}, false);
        s.Tutar = Isaret * tutar;
        s.Miktar = Fis.Miktarlar.GetValue(key);
        if (!MuhSatirRapor(Fis, QChar(), MuhSatirTipi::Mal, Ok, Nok))
            return false;
    }
    return true;
}

bool TGnlFat::DepoAmbarMuhFisi(TMuhFis& Fis)
{
    if (Fis.KalemHatasi)
        return false;
    const erp::TG_VClass* gv = erp::CurrentGV();
    const erp::TFatura_entegre& entF = gv->Ent_F();
    const erp::TStok_entegre& entS = gv->Ent_S();
    const bool miktarGecsin = Evet(entF.mik_muha_gecsin());
    // A reference to the shared work row: what one row sets stays for the next, so whatever must
    // differ has to be set again before the next report.
    erp::Enteg_rec& s = Fis.Satir;
    s.MGecDK = QStringLiteral("DD");
    s.Ks_Kod = Ust.KasaKodu.left(UstLength::KasaKodu);

    if (FAltFat == TAltFat::afDepo || FAltFat == TAltFat::afLokalDepo) {
        QString alanHesap;
        QChar alanDetay; // known only on the receiving side
        // Without KarsiTaraf, alanDetay stays null and matches no 'H' test below, so no row for
        // the receiving account is written.
        if (Fis.KarsiTaraf && !AlanSubeTransferHesabi(Fis.IkinciGecis, alanHesap, alanDetay))
            return false;
        DepoAciklamaAta(Fis, {}, false);
        s.Miktar = 0;
        if (!Fis.IkinciGecis) {
            if (entS.alis_hes_det() != u'E') {
                s.Kod = entS.sat_hes_kod3();
                // The gross amount leaves stock here and, if the receiving branch keeps one
                // account, enters that account just below: -1000 and +1000 balance.
                s.Tutar = -Ust.BrutTutar;
                if (!MuhSatirRapor(Fis, QChar(), MuhSatirTipi::Mal, StokVar, StokYok))
                    return false;
                if (alanDetay == u'H') {
                    s.Kod = alanHesap;
                    s.Tutar = Ust.BrutTutar;
                    if (!MuhSatirRapor(Fis, QChar(), MuhSatirTipi::Mal, StokVar, StokYok))
                        return false;
                }
            } else if (ProjeTakibi(Prm)) {
                if (!DepoHesapListesiSatirlari(Fis, 7, -1))
                    return false;
            } else if (!DepoKdvAnahtariSatirlari(Fis, 7, -1, CikisAnahtarVar, CikisAnahtarYok, false)) {
                return false;
            }
        } else if (alanDetay == u'H') {
            // The second pass writes the receiving side, with a positive sign in all three
            // branches.
            s.Kod = alanHesap;
            s.Tutar = Ust.BrutTutar;
            if (!MuhSatirRapor(Fis, QChar(), MuhSatirTipi::Mal, AlanTransferVar, AlanTransferYok))
                return false;
        } else if (ProjeTakibi(Prm)) {
            if (!DepoHesapListesiSatirlari(Fis, 7, 1))
                return false;
        } else if (!DepoKdvAnahtariSatirlari(Fis, 7, 1, GirisAnahtarVar, GirisAnahtarYok, true)) {
            return false;
        }
        return MuhFisKaydet(Fis);
    }

    // Warehouse receipt or issue: only an exit place "M" is posted.
    if (Ust.CikisYeri != u'M')
        return true;
    // A receipt of 500 gives -500 on the movement account and +500 on stock; an issue turns both
    // signs. This and stokIsareti must stay opposite for the voucher to balance.
    const double hareketIsareti = Fis.Yon == u'G' ? -1 : 1;
    TGnlKalemler* kalemler = Kalemler();
    const int adet = kalemler ? kalemler->KalemAdedi() : 0;
    const TGnlKalem* ilk = adet > 0 ? kalemler->GetYedekKalem(0) : nullptr;
    // One row is enough when all lines share an account code; the codes are compared before
    // trimming.
    bool tekHesap = true;
    for (int i = 1; ilk && i < adet; ++i)
        if (const TGnlKalem* k = kalemler->GetYedekKalem(i); k && k->MuhasebeKodu != ilk->MuhasebeKodu)
            tekHesap = false;
    const auto hareketSatiri = [&](const TGnlKalem& k, double tutar, double miktar) {
        s.Kod = k.MuhasebeKodu.trimmed();
        const bool refli = RefKodluHesapMi(Fis, s.Kod);
        if (refli) {
            s.MuhRefKod = k.ReferansKodu;
        } else {
            s.MuhRefKod.clear();
            s.proje_kodu = Ust.Proje_Kodu;
        }
        DepoAciklamaAta(Fis, k.ReferansKodu, refli);
        s.Tutar = tutar;
        s.Miktar = miktarGecsin ? miktar : 0;
        return MuhSatirRapor(Fis, QChar(), MuhSatirTipi::Mal, AmbarVar, AmbarYok);
    };
    if (ilk && tekHesap) {
        if (!hareketSatiri(*ilk, hareketIsareti * Ust.BrutTutar, Ust.Toplam_Mik))
            return false;
    } else {
        for (int i = 0; i < adet; ++i) {
            const TGnlKalem* k = kalemler->GetYedekKalem(i);
            if (!k)
                continue;
            // The quantity is converted by the unit setting, while the amount uses the line's own
            // quantity: a price of 25 and a quantity of 4 give 100.
            const double miktar = k->STra_GCMIK * kalemler->KalemCevrim(entF.hangi_miktar(), i);
            if (!hareketSatiri(*k, hareketIsareti * k->STra_NF * k->STra_GCMIK, miktar))
                return false;
        }
    }

    const double stokIsareti = Fis.Yon == u'C' ? -1 : 1;
    const QChar detay = Fis.Yon == u'G' ? entS.alis_hes_det() : entS.satis_hes_det();
    // Needed because the last movement row may have added its reference to the text.
    DepoAciklamaAta(Fis, {}, false);
    if (detay == u'H') {
        s.Kod = entS.sat_hes_kod3();
        s.Tutar = stokIsareti * Ust.BrutTutar;
        s.Miktar = miktarGecsin ? Ust.Toplam_Mik : 0;
        if (!MuhSatirRapor(Fis, QChar(), MuhSatirTipi::Mal, StokVar, StokYok))
            return false;
    } else {
        const int slot = Evet(entF.malBazKdv()) ? 5 : 7;
        if (ProjeTakibi(Prm) ? !DepoHesapListesiSatirlari(Fis, slot, stokIsareti)
                             : !DepoKdvAnahtariSatirlari(Fis, slot, stokIsareti, StokVar, StokYok, false))
            return false;
    }
    return MuhFisKaydet(Fis);
}

} // namespace documents
