// Where the lines of a document's accounting voucher take their accounts from: the goods accounts of a line's
// stock, the VAT accounts by rate, the discount accounts, the customer's account or the cash box, and whether an
// account takes reference codes.
#include "documents/posting/document_voucher.h"

#include "core/messages.h"
#include "core/modules.h"
#include "core/number_helpers.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "data/query.h"
#include "data/query_text.h"
#include "documents/lines/customer_read.h"
#include "documents/lines/document.h"
#include "documents/lines/information_form.h"
#include "documents/lines/line_rows.h"
#include "documents/lines/lines.h"
#include "erp/erp_session.h"
#include "erp/integration.h"

namespace documents {

namespace {

using core::Message;
using core::Module;

// Finds the ledger account for a voucher line, from the company's integration settings, the stock
// record behind a key, or a small query. The direction Fis.Yon ('G' or 'C') and the return types
// decide between purchase, sales and return accounts. Some methods return the account; others
// leave it in the shared voucher state (Fis.Satir, Fis.IskontoHesaplari, Fis.CariHesap) for later
// steps. IskontoHesaplariYukle therefore has to run before IskontoHesapKoduSec. A missing stock
// record or a customer without integration is reported on the information form and handed back as
// a failure.
constexpr Message DetayVar{Module::Fatura, 1501};
constexpr Message DetayYok{Module::Fatura, 1502};
constexpr Message CariEntegreDegil{Module::Fatura, 1512};

// Only a capital E counts as yes, so an unset or blank setting reads as no.
bool Evet(QChar c)
{
    return c == u'E';
}

// 33 is the first code after the blank, so a null character, a control character and the blank
// itself all mean that no code was entered.
bool Kodlu(QChar c)
{
    return c.unicode() >= 33;
}

bool IadeMi(TFatTip t)
{
    return t == TFatTip::ftIade || t == TFatTip::ftZIade;
}

// The slot (1 to 12) of the stock record that a special-code digit "2" to "9" selects; 0 for any other.
int DigerSlot(QChar digit)
{
    // The digits run on from slot 5: "2" gives 5, "4" gives 7 and "9" gives 12. With 0 the caller
    // keeps the slot it started from.
    return digit >= u'2' && digit <= u'9' ? 5 + (digit.unicode() - '2') : 0;
}

// Slots 5 to 12 lie in Satis_Diger from index 0, so slot 7 reads Satis_Diger[2]. Slot 0 or a
// number above 12 yields an empty account instead of an index outside the array.
QString Slot(const TKalemMuhKodlari& k, int slot)
{
    switch (slot) {
    case 1: return k.Alis_Hesabi;
    case 2: return k.ALISTAN_IADE;
    case 3: return k.Satis_Hesabi;
    case 4: return k.Satistan_Iade;
    default: return slot >= 5 && slot <= 12 ? k.Satis_Diger[static_cast<std::size_t>(slot - 5)] : QString();
    }
}

// The purchase side's four special-code values and the slot digits they select.
std::array<std::pair<QString, QChar>, 4> AlisKodlari(const PARAM& p)
{
    // The order counts: the callers walk all four pairs without stopping, so when two carry the
    // same value the later one with a usable digit wins.
    return {{{p.ALIS_KODUN_DEGERI_1, p.ALIS_KODU_1},
             {p.ALIS_KODUN_DEGERI_2, p.ALIS_KODU_2},
             {p.ALIS_KODUN_DEGERI_3, p.ALIS_KODU_3},
             {p.ALIS_KODUN_DEGERI_4, p.ALIS_KODU_4}}};
}

// An empty result means either no row or a blank column; the caller cannot tell the two apart.
QString FirstColumn(data::TXQuery& q, const QString& sql)
{
    q.RecSQL(data::SQLWithNoLock(sql));
    QString value;
    if (!q.Eof())
        value = q.Fields(0).AsString().trimmed();
    q.Close();
    return value;
}

} // namespace

// With detail accounts on, Kod selects a stock record, and the direction, the return type and the
// special code pick one of its slots. Otherwise a general account from the settings is taken,
// which the special code may replace. With KdvAyir the caller must pass the key times 100 plus the
// VAT rate. Basarili turns false only when the stock record is not found.
QString TGnlFat::StokHesapKoduBul(TMuhFis& Fis, int Kod, int KalemIndex, int Sube, bool KdvAyir, bool& Basarili)
{
    Basarili = true;
    const erp::TG_VClass* gv = erp::CurrentGV();
    if (!gv)
        return {};
    const erp::TStok_entegre& entS = gv->Ent_S();
    const erp::TFatura_entegre& entF = gv->Ent_F();
    const bool iade = IadeMi(Ust.Tipi);
    const bool kod1 = Kodlu(Ust.Kod1);
    const bool iadeSabit = IadeOzelKod1HesapDegismesin();
    QString kdvHaneleri;
    int detayKod = Kod;
    if (KdvAyir) {
        // Kod 1208 splits into the rate digits "08" and the key 12. The padding matters because
        // these digits later replace exactly two characters of the account.
        kdvHaneleri = QStringLiteral("%1").arg(Kod % 100, 2, 10, QLatin1Char('0'));
        detayKod = Kod / 100;
    }
    (void)KalemIndex;
    // Any value but 'H' turns detail accounts on, an unset one included. FaturaMalSatirlari makes
    // the same test and passes key 0 when it is off, so the two tests must stay alike.
    const bool detay = Fis.Yon == u'G' ? entS.alis_hes_det() != u'H' : entS.satis_hes_det() != u'H';
    QString hesap;
    if (detay) {
        TKalemMuhKodlari k;
        const bool found = KalemMuhKodlariGetir(*Fis.StokMuhQuery, k, detayKod, Sube, Ust.Tipi);
        const QString prefix = QString::number(detayKod) + u' ';
        // The key goes in front of both texts so that the form shows which stock record was or was
        // not found.
        HataForm()->EkleOK(found, prefix + core::MesajGetir(DetayVar), prefix + core::MesajGetir(DetayYok));
        if (!found) {
            Basarili = false;
            return {};
        }
        if (Fis.Yon == u'C') {
            // A sale starts from slot 3 and a return from slot 2. A return moves to slot 3 when
            // sales accounts go by special code, the document has one and returns are not held to
            // their fixed account.
            int slot = iade ? 2 : 3;
            if (iade && Evet(entF.okod1_satmuhkodd()) && kod1 && !iadeSabit)
                slot = 3;
            bool ozel = false;
            if (Evet(entF.okod1_satmuhkodd()) && !(iade && iadeSabit)) {
                // The loop does not stop at a match, so the last matching entry wins. A document
                // code that matches an entry with digit "4" ends on slot 7; an entry without a
                // usable digit leaves the slot alone.
                for (int n = 1; n <= 4; ++n)
                    if (entF.Get_CodeValue(n) == Ust.Kod1)
                        if (const int s = DigerSlot(entF.Get_SalesCode(n))) {
                            slot = s;
                            ozel = true;
                        }
            }
            hesap = Slot(k, slot);
            // The voucher's own special-code account outranks the stock record, but only if a
            // special code really selected a slot; an ordinary sale keeps its account.
            if (ozel && !Fis.OzelKod1Hesap.isEmpty())
                hesap = Fis.OzelKod1Hesap;
        } else {
            // The mirror of the sales branch: purchases use slot 1 and returns slot 4, unless the
            // purchase special-code setting applies to the return.
            int slot = 1;
            if (iade && !(Evet(Prm.OKOD1_ALMUHKODD) && kod1 && !iadeSabit))
                slot = 4;
            bool ozel = false;
            if (Evet(Prm.OKOD1_ALMUHKODD) && kod1) {
                const auto kodlar = AlisKodlari(Prm);
                for (const auto& [deger, kod] : kodlar)
                    if (deger == QString(Ust.Kod1))
                        if (const int s = DigerSlot(kod)) {
                            slot = s;
                            ozel = true;
                        }
            }
            hesap = Slot(k, slot);
            if (ozel && !Fis.OzelKod1Hesap.isEmpty())
                hesap = Fis.OzelKod1Hesap;
        }
        // The last two characters give way to the rate: an account ending in 00 with Kod 1208 ends
        // in 08. The length test keeps a shorter or empty account as it is.
        if (SatisKDVDetayli() && KdvAyir && hesap.size() >= 2)
            hesap = hesap.left(hesap.size() - 2) + kdvHaneleri;
        return hesap;
    }
    if (Fis.Yon == u'G')
        hesap = iade ? entS.iadeal_hes_kod() : entS.alis_hes_kod();
    else
        hesap = iade ? entS.iadesat_hes_kod() : entS.satis_hes_kod();
    // Special codes can change the general account only on these three types, so returns and
    // exports keep the account chosen above.
    const bool tipUygun =
        Ust.Tipi == TFatTip::ftKapali || Ust.Tipi == TFatTip::ftAcik || Ust.Tipi == TFatTip::ftMuhtelIf;
    // Only digits "2" to "4" have a general account of their own. For another digit, or when that
    // account is blank, the result is empty and the callers keep what they have.
    const auto alt = [&](QChar digit) -> QString {
        if (digit == u'2')
            return entS.sat_hes_kod1();
        if (digit == u'3')
            return entS.sat_hes_kod2();
        if (digit == u'4')
            return entS.sat_hes_kod3();
        return {};
    };
    if (Fis.Yon == u'C' && Evet(entF.okod1_satmuhkodd()) && tipUygun)
        for (int n = 1; n <= 4; ++n)
            if (entF.Get_CodeValue(n) == Ust.Kod1)
                if (const QString a = alt(entF.Get_SalesCode(n)); !a.isEmpty())
                    hesap = a;
    if (Evet(Prm.OKOD1_ALMUHKODD) && kod1 && tipUygun) {
        const auto kodlar = AlisKodlari(Prm);
        for (const auto& [deger, kod] : kodlar)
            if (deger == QString(Ust.Kod1))
                if (const QString a = alt(kod); !a.isEmpty())
                    hesap = a;
    }
    return hesap;
}

QString TGnlFat::StokKaydiHesabi(TMuhFis& Fis, int Key, int Slot, bool KdvAyir, bool& Basarili)
{
    // The key carries the rate in its last two digits only when VAT detail is on; then 1218
    // becomes 12. Without that setting Key is already the plain key, and dividing it would read
    // another record.
    const int detayKod = KdvAyir && SatisKDVDetayli() ? Key / 100 : Key;
    TKalemMuhKodlari k;
    Basarili = KalemMuhKodlariGetir(*Fis.StokMuhQuery, k, detayKod, FSube_Kodu, Ust.Tipi);
    const QString prefix = QString::number(detayKod) + u' ';
    HataForm()->EkleOK(Basarili, prefix + core::MesajGetir(DetayVar), prefix + core::MesajGetir(DetayYok));
    // The parameter Slot hides the helper of the same name, hence the qualified call.
    return Basarili ? ::documents::Slot(k, Slot).trimmed() : QString();
}

int TGnlFat::KdvOranSlotu(double Oran)
{
    const erp::TG_VClass* gv = erp::CurrentGV();
    if (!gv)
        return 0;
    // The rate is rounded first because the comparison below is exact; a computed 17.9999999 would
    // otherwise miss the slot that holds 18.
    const double oran = core::Yuvarla(2, Oran);
    int slot = 0;
    for (int n = 1; n <= 7; ++n)
        if (gv->GetKdvOranArr(n) == oran)
            slot = n; // the highest equal slot wins
    return slot;
}

void TGnlFat::KdvHesapKoduBul(TMuhFis& Fis, double Oran) const
{
    // A rate that none of the company's slots has leaves the line without an account, so that the chart check
    // stops the voucher instead of booking the VAT on the previous line's account.
    const int slot = KdvOranSlotu(Oran);
    const erp::TG_VClass* gv = erp::CurrentGV();
    if (slot == 0 || !gv) {
        Fis.Satir.Kod.clear();
        return;
    }
    const erp::TFatura_entegre& entF = gv->Ent_F();
    // Four account tables share the slot number: one for each direction, and another pair for
    // returns.
    if (!IadeMi(Ust.Tipi))
        Fis.Satir.Kod = Fis.Yon == u'G' ? entF.Get_DiscountedVATAccCode(slot) : entF.Get_PromiseVATAccCode(slot);
    else
        Fis.Satir.Kod = Fis.Yon == u'G' ? entF.Get_iadekdvind(slot) : entF.Get_iadekdvode(slot);
}

// Fills the five account pairs, purchase account first and sales account second. When the second
// special code does not steer the accounts they come from the settings; otherwise from the FatuIsk
// row of the code and branch.
void TGnlFat::IskontoHesaplariYukle(TMuhFis& Fis)
{
    const erp::TG_VClass* gv = erp::CurrentGV();
    if (!gv)
        return;
    const erp::TFatura_entegre& entF = gv->Ent_F();
    if (!Evet(entF.ozelkod2degisim())) {
        for (int n = 1; n <= 5; ++n)
            Fis.IskontoHesaplari[static_cast<std::size_t>(n - 1)] = {entF.Get_PurchaseAccCode(n),
                                                                     entF.Get_SalesDiscountAccCode(n)};
        return;
    }
    // The voucher of the opposite side books in the other branch, so its discount accounts are
    // looked up under the Cikis code instead of the document's own branch.
    const bool karsi = Fis.KarsiTaraf;
    const QString sube = QString::number(karsi ? Ust.GirisCikisKod.Cikis : FSube_Kodu);
    const QString subeKosulu = (karsi ? QStringLiteral("Sube_Kodu = ") : QStringLiteral("sube_kodu = ")) + sube;
    const QString kod2 = Kodlu(Ust.Kod2) ? QStringLiteral("Where OZELKOD2DEGERI = ") + core::Trnk(QString(Ust.Kod2))
                                         : QStringLiteral("Where OZELKOD2DEGERI Is Null ");
    data::TXQuery& q = *Fis.Sorgu;
    q.RecSQL(QStringLiteral("Select * From FatuIsk ") + kod2 + QStringLiteral(" And ") + subeKosulu);
    // Without a row for this special code, whatever row the branch has serves instead.
    if (q.Eof()) {
        q.Close();
        q.RecSQL(QStringLiteral("Select * From FatuIsk Where ") + subeKosulu);
    }
    for (int n = 1; n <= 5; ++n) {
        auto& pair = Fis.IskontoHesaplari[static_cast<std::size_t>(n - 1)];
        // Emptied first, so that no account of an earlier load survives when the branch has no row
        // at all.
        pair = {};
        if (!q.Eof())
            pair = {q.FieldByName(QStringLiteral("ALIS_HES_KOD_%1").arg(n)).AsString().trimmed(),
                    q.FieldByName(QStringLiteral("VERISK_HES_KOD_%1").arg(n)).AsString().trimmed()};
    }
    q.Close();
}

QString TGnlFat::IskontoHesapKoduSec(const TMuhFis& Fis, int Slot) const
{
    // Only slots 1 to 5 exist; another number gives an empty account instead of reading past the
    // table.
    if (Slot < 1 || Slot > 5)
        return {};
    const auto& [alis, satis] = Fis.IskontoHesaplari[static_cast<std::size_t>(Slot - 1)];
    const bool iade = IadeMi(Ust.Tipi);
    if (Fis.Yon == u'C')
        return core::PrgParamBool(QStringLiteral("FATURA"), QStringLiteral("SATISIADEISK")) && iade &&
                       Ust.FtIrSip == TAltFat::afSFat
                   ? alis
                   : satis;
    return core::PrgParamBool(QStringLiteral("FATURA"), QStringLiteral("ALISIADEISK")) && iade &&
                   Ust.FtIrSip == TAltFat::afAFat
               ? satis
               : alis;
}

QString TGnlFat::IskontoTipHesapKodu(TMuhFis& Fis, std::int32_t Tip) const
{
    return FirstColumn(*Fis.Sorgu,
                       QStringLiteral("Select MuhasebeKodu From Iskontip Where IskontoTip = ") + QString::number(Tip));
}

QString TGnlFat::BaglantiCariHesapKodu(TMuhFis& Fis) const
{
    data::TXQuery& q = *Fis.Sorgu;
    // Only a connection with status A counts. For a closed or unknown one the result is empty, and
    // CariMuhHesabiBul falls back to the customer's own account.
    q.RecSQL(core::Sql("SELECT ALISHESAPKODU,BORCHESAPKODU FROM BAGLANTI WHERE\r\nBAGLANTINO ={number}\r\nAND STATUS = "
                       "{active}",
                       {{"number", QString::number(Ust.BaglantiNo)}, {"active", core::Trnk(QStringLiteral("A"))}}));
    QString hesap;
    if (!q.Eof())
        hesap = q.FieldByName(Satismi() ? QStringLiteral("BORCHESAPKODU") : QStringLiteral("ALISHESAPKODU"))
                    .AsString()
                    .trimmed();
    q.Close();
    return hesap;
}

// An account takes reference codes when its HS_BLKZ equals one of the five CREF columns. An empty
// or unknown account finds no row and gives false.
bool TGnlFat::RefKodluHesapMi(TMuhFis& Fis, const QString& Hesap) const
{
    data::TXQuery& q = *Query();
    q.RecSQL(data::SQLWithNoLock(
        core::Sql("SELECT HESAP_KODU FROM MUPLAN,MUHAPRM WHERE\r\n"
                  "((CREF1 = HS_BLKZ) OR(CREF2 = HS_BLKZ) OR(CREF3 = HS_BLKZ) OR(CREF4 = HS_BLKZ) OR\r\n"
                  "(CREF5 = HS_BLKZ))AND HESAP_KODU = {account}",
                  {{"account", core::Trnk(Hesap)}})));
    (void)Fis;
    const bool found = !q.Eof();
    q.Close();
    return found;
}

void TGnlFat::KasaSatiriHazirla(TMuhFis& Fis) const
{
    Fis.Satir.MGecDK = Fis.Yon == u'G' ? QStringLiteral("KA") : QStringLiteral("KB");
    Fis.Satir.Ks_Kod = Ust.KasaKodu.left(UstLength::KasaKodu);
    Fis.KasaSatiri = true;
}

// Settles the other side of the voucher: the cash box, the customer's account, or both. A pure
// cash document returns early and leaves CariHesap and CariEntegre untouched, so later steps must
// look at KasaSatiri as well.
bool TGnlFat::CariMuhHesabiBul(TMuhFis& Fis)
{
    using enum TFatTip;
    const TFatTip tip = Ust.Tipi;
    // Cash covers every type except open invoices, returns and exports, provided closed invoices
    // are not written to the customer. A purchase return with a credit card goes the same way.
    const bool kapaliNakit = tip != ftAcik && !IadeMi(tip) && tip != ftIhracat && !KapaliFaturaCariyeYaz();
    if (kapaliNakit || (Ust.FtIrSip == TAltFat::afAFat && tip == ftIade && KrediKartiVar())) {
        KasaSatiriHazirla(Fis);
        return true;
    }
    const erp::TG_VClass* gv = erp::CurrentGV();
    if (!gv)
        return false;
    const erp::TCari_entegre& entC = gv->Ent_C();
    const QChar taraf = Fis.Yon == u'G' ? u'A' : u'B';
    // A missing type becomes a blank, which no case below accepts, so such a customer counts as
    // not integrated.
    const QChar cariTip = Ust.Cari.Tip.isNull() ? QChar(u' ') : Ust.Cari.Tip.toUpper();
    // Works on a copy, so that whatever the call does to the account does not reach the current
    // line.
    QString hesap = Fis.Satir.Kod;
    bool entegre = false;
    if (ledger::MGecDKBelirle(taraf, cariTip, hesap, Fis.Satir.MGecDK, gv->Mh_Hes_Ent(), entC.muh_mustd(),
                              entC.muh_satd(), entC.must_hes_kod(), entC.sat_hes_kod())) {
        switch (cariTip.unicode()) {
        case 'A':
        case 'D':
        case 'T': entegre = Evet(entC.muh_mustd()); break;
        case 'M':
        case 'S': entegre = Evet(entC.muh_satd()); break;
        case 'I': entegre = Evet(entC.muh_mustd()) || Evet(entC.muh_satd()); break;
        default: break;
        }
    }
    if (!entegre) {
        HataForm()->EkleOK(false, {}, Ust.Cari.Kod + u' ' + core::MesajGetir(CariEntegreDegil));
        return false;
    }
    // This comes after MGecDKBelirle because it overwrites the line's MGecDK with the cash box
    // value.
    if (KapaliFaturaCariyeYaz())
        KasaSatiriHazirla(Fis);
    QString baglanti;
    if (Ust.BaglantiNo >= 1)
        baglanti = BaglantiCariHesapKodu(Fis);
    // The account of an active connection takes precedence over the customer's own.
    Fis.CariHesap = baglanti.isEmpty() ? Ust.Cari.M_KOD : baglanti;
    Fis.CariEntegre = true;
    QString kdvCari;
    KdvCariKodu(kdvCari);
    // KdvCariHesap changes only if a separate VAT customer is set.
    if (!kdvCari.isEmpty())
        CariMuhKoduGetir(*Fis.Sorgu, kdvCari, Fis.KdvCariHesap);
    return true;
}

} // namespace documents
