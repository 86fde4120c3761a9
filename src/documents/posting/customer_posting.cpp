// The customer-ledger rows of a saved document: one row, or one per due-date section, due group or project, and
// the settlement row of a closed invoice posted to the customer.
#include "core/binary_tree.h"
#include "core/date_helpers.h"
#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/session_interface.h"
#include "core/sql_dialect.h"
#include "core/switches.h"
#include "core/text_helpers.h"
#include "data/query.h"
#include "data/stored_procedure.h"
#include "documents/lines/document.h"
#include "documents/lines/information_form.h"
#include "documents/lines/kind_sets.h"
#include "documents/lines/lines.h"
#include "documents/lines/payment_plans.h"
#include "documents/posting/document_sides.h"
#include "documents/posting/totals_math.h"
#include "erp/erp_session.h"
#include "ledger/customer_movement_call.h"
#include "ledger/form_integration.h"
#include "platform/exceptions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace documents {

namespace {

// Posts a saved document to the customer ledger through one stored procedure call per row.
// CariyeIsle fills a single CariSatiri from the header, settles its description, due date, side
// and amounts, and then takes the first split that applies: due-date sections, the due-date tree,
// groups by project or condition code, or one plain row. Its lambdas share that row by reference,
// so a split changes amount, date and codes and calls write again. write also adds the mirrored
// settlement row of a closed invoice. Later steps read what earlier ones left in the row, so their
// order matters.
const QString Fatura = QStringLiteral("FATURA");
constexpr int ParameterCount = 26;

QString Text(int number)
{
    return core::MesajGetir(core::Message{core::Module::Fatura, number});
}

bool Evet(QChar value)
{
    return value == u'E';
}

QString CharParam(QChar c)
{
    return c.isNull() ? QStringLiteral("$") : QStringLiteral("$") + c;
}

// One customer-ledger row as the movement procedure takes it.
struct CariSatiri {
    QString CariKod;
    platform::TDateTime Tarih;
    platform::TDateTime VadeTarihi;
    QString BelgeNo;
    QString Aciklama;
    // One of Borc and Alacak holds the amount and the other stays 0, so their sum is the row's
    // amount whichever side it is on.
    double Borc = 0;
    double Alacak = 0;
    std::int32_t DovizTuru = 0;
    double DovizTutar = 0;
    QChar RaporKodu;
    QChar HareketTuru;
    std::int32_t SubeKodu = 0;
    QString PlasiyerKodu;
    QString EntRefKey;
    QString RaporKodu2;
    QString ProjeKodu;
};

} // namespace

// Returns true when the rows are written or when the document has nothing to post, and false when
// a due-date record cannot be inserted. A failing ledger call leaves as an exception instead,
// after it has been added to FHata. KdvHaricMi and KdvTutariMi matter to the project or
// condition-code split alone.
bool TGnlFat::CariyeIsle(const QString& EntegRefKey, const QString& IrsaliyeNoMetni, TUstBilgiler& UstB,
                         const QString& CariKoduDegeri, bool FatuVadeYaz, bool KdvHaricMi, bool KdvTutariMi)
{
    using enum TAltFat;
    if (UstB.Numune || FTemporary || Flagler.Has(TFlag::fgCariyeYazma) || Flagler.Has(TFlag::fgBedelsizFat) ||
        KindIn(UstB.FtIrSip, {afAlTalep, afAlTeklif, afSatTalep, afSatTeklif}))
        return true;

    const core::TBasisClass* session = core::CurrentSession();
    const erp::TG_VClass* gv = erp::CurrentGV();
    const auto params = session ? session->PrgParam() : nullptr;
    const std::uint8_t amountDigits = QJDVal[core::QJDIndex(core::TQJDType::ndstTutar)];
    const std::uint8_t currencyDigits = QJDVal[core::QJDIndex(core::TQJDType::ndstDovTutar)];
    const auto round = [&](double x) { return core::Yuvarla(amountDigits, x); };
    const bool projects = session && Evet(session->Proje_Uygulamasi());

    const std::unique_ptr<data::TXQuery> headerQuery = UstBilgiQuery();
    std::uint8_t descriptionKind = 9;
    data::TZQKCall& call = *FZQKCall;
    call.StoredProcName = QStringLiteral("ZQK_CAHAR_DBOP");
    CariSatiri row;

    // 3. The currency share.
    const TGnlKalem* first = FGnlKalemler->IlkKalem();
    if (Evet(Prm.DOVIZ_TAKIP) && (UstB.GenelToplam != UstB.KDV || UstB.Cari.YurtIciDovTip == 0)) {
        // The type comes from the first line, or else from the first line that has one: lines with
        // types 0, 0 and 2 give 2. With no lines it stays 0.
        std::int32_t type = first ? first->STra_DOVTIP : 0;
        for (int i = 0; type == 0 && i < FGnlKalemler->KalemAdedi(); ++i)
            type = FGnlKalemler->GetKalem(i)->STra_DOVTIP;
        if (!DovizTutarSifirla) {
            row.DovizTuru = type;
            row.DovizTutar = UstB.DovizTut;
        }
    }

    // 4. The extra text.
    QString extra;
    if (UstB.Kod1 > u' ')
        extra += UstB.Kod1;
    if (UstB.Kod2 > u' ')
        extra += UstB.Kod2;
    if (!UstB.KosulKodu.isEmpty())
        extra += UstB.KosulKodu;
    extra = extra.left(10);

    // 5. The row's fields.
    if (OzelNakliyeIrsaliyesiMi(Prm, UstB.FtIrSip) && !UstB.TesCari.Kod.isEmpty())
        row.CariKod = UstB.TesCari.Kod;
    else if (!CariKoduDegeri.isEmpty())
        row.CariKod = CariKoduDegeri;
    else
        row.CariKod = UstB.Cari.Kod;
    row.EntRefKey = EntegRefKey;
    row.Tarih = UstB.Tarih;
    row.BelgeNo = UstB.FatIrs_No;
    if (!UstB.Pla_Kodu.isEmpty())
        row.PlasiyerKodu = UstB.Pla_Kodu;
    if (!UstB.KosulKodu.isEmpty())
        row.RaporKodu2 = UstB.KosulKodu;
    if (gv && Evet(gv->CRapKod()))
        row.RaporKodu = UstB.Kod2;
    row.SubeKodu = FSube_Kodu;
    row.VadeTarihi = UstB.OdemeTarihi;

    // 6. The description.
    const QChar side = BelgeYonu(UstB.FtIrSip);
    const bool iade = UstB.Tipi == TFatTip::ftIade || UstB.Tipi == TFatTip::ftZIade;
    QString description;
    if (iade) {
        description = Text(3093) + QLatin1Char(' ');
        descriptionKind = 10;
    }
    if (UstB.FtIrSip == afSSip) {
        description += Text(3094) + QLatin1Char(' ') + IrsaliyeNoMetni;
    } else if (UstB.FtIrSip == afASip) {
        description += Text(3096) + QLatin1Char(' ') + IrsaliyeNoMetni;
    } else {
        description += Text(side == u'C' ? 3095 : 3097) + QLatin1Char(' ') + IrsaliyeNoMetni;
        if (core::PrgParamBool(Fatura, QStringLiteral("KAPALIFATACIK")) && params) {
            const QString own = params->Get_GrpStrValue(Fatura, QStringLiteral("KAPALIFATACIK"));
            if (!own.isEmpty())
                description = own;
        }
    }
    // A waybill text given by the caller discards what was built above, for orders too, so the
    // return prefix has to be added again in the second branch.
    if (!IrsaliyeNoMetni.isEmpty()) {
        if (core::PrgParamBool(Fatura, QStringLiteral("CAHARACIKLAMA"))) {
            description = Text(side == u'C' ? 3095 : 3097);
        } else {
            description.clear();
            if (iade) {
                description = Text(3093) + QLatin1Char(' ');
                descriptionKind = 10;
            }
            description += Text(side == u'C' ? 3098 : 3099) + QLatin1Char(' ') + IrsaliyeNoMetni;
        }
    }
    if (!Flagler.Has(TFlag::fgIrsdenFata)) {
        if (UstB.FtIrSip == afAIrs)
            description = Text(3100);
        else if (UstB.FtIrSip == afSIrs || UstB.FtIrSip == afSBirIrs)
            description = Text(3101);
    }
    if (!UstB.Aciklama.isEmpty() && Evet(Prm.FACIK_KUL))
        description = UstB.Aciklama;
    // The ledger accepts a zero total only where the company asks for rows without an amount.
    const bool tutarliCari = !(core::PrgParamBool(Fatura, QStringLiteral("TUTARSIZCAHAR")) && UstB.GenelToplam == 0);
    // Text 507 is more than wording: vatOnly below looks for it. A total of 0 with VAT of 0 also
    // passes the equality, which is why tutarliCari is tested too.
    if (UstB.GenelToplam == UstB.KDV && !Hediye && tutarliCari)
        description = Text(507);
    // Tested after the VAT case, so if the total equals both the VAT and the OTV, this text wins.
    if (UstB.GenelToplam == UstB.OTV && !Hediye && tutarliCari)
        description = Text(3102);
    if (Evet(Prm.CARIYE_ISK_YAZILSIN)) {
        QString rate;
        SayiFormatla(5, false, false, rate, UstB.Gen_Isk[0].Oran);
        extra = (extra + rate).left(10);
    }
    if (extra > QStringLiteral(" "))
        description = (description + QStringLiteral(" (") + extra + QLatin1Char(')')).left(50);
    if (DepoAmbarBelgesiMi())
        description = Text(3103);
    row.Aciklama = description.left(50);

    // Both flags are read from the finished text, so a later replacement can switch them off, and
    // a change to the texts above can change how the document is split.
    const bool vatOnly = description.contains(Text(507)) && Evet(Prm.kdv_vade_tar) && Evet(Prm.KDV_AYRILSIN);
    const bool taxOnly = description.contains(Text(3102));

    // 7. The VAT falls due on a day of the month after the movement.
    if (vatOnly) {
        int year = 0, month = 0, day = 0;
        UstB.Tarih.Decode(year, month, day);
        // December rolls over: a movement on 15 December 2023 gives month 13, which becomes
        // January 2024.
        if (++month > 12) {
            month = 1;
            ++year;
        }
        const int length = core::AyinSonGunu(platform::TDateTime::FromDate(year, month, 1));
        // Day 25 exists in every month and needs no limit; a configured day is cut to the month's
        // length, so 31 becomes 28 or 29 in February. A setting below 1 leaves 25 in force.
        int wanted = 25;
        if (core::PrgParamBool(Fatura, QStringLiteral("KDVVADEGUN")) && params) {
            const int configured = params->Get_GrpIntVal(Fatura, QStringLiteral("KDVVADEGUN"));
            if (configured >= 1)
                wanted = std::min(configured, length);
        }
        row.VadeTarihi = platform::TDateTime::FromDate(year, month, wanted);
    }

    // 8. Side, movement type and amounts.
    row.HareketTuru = iade ? u'C' : u'B';
    // A depot document can also go to the credit side, but needs an entry code of 0 and the
    // company switch.
    const bool creditSide = side == u'G' || (UstB.FtIrSip == afDepo && UstB.GirisCikisKod.Giris == 0 &&
                                             core::PrgParamBool(Fatura, QStringLiteral("DEPOCARIALACAK")));
    // Puts one part of the document on the side the whole document falls on, and clears what the
    // previous part left. On the debit side with a total of 100, a part of 40 gives Borc 40; with
    // a total of -100 the same part gives Alacak 40. Without absolute, a negative part keeps its
    // sign on that side.
    const auto place = [&](double amount, bool absolute) {
        row.Borc = 0;
        row.Alacak = 0;
        const double value = absolute ? std::abs(amount) : amount;
        if (creditSide == (UstB.GenelToplam > 0))
            row.Alacak = value;
        else
            row.Borc = value;
    };
    if (creditSide) {
        if (UstB.GenelToplam > 0)
            row.Alacak = UstB.GenelToplam;
        else
            row.Borc = std::abs(UstB.GenelToplam);
    } else {
        if (UstB.GenelToplam > 0)
            row.Borc = UstB.GenelToplam;
        else
            row.Alacak = std::abs(UstB.GenelToplam);
    }
    if (OzelNakliyeIrsaliyesiMi(Prm, UstB.FtIrSip)) {
        // The transport price replaces the document total: at a rate of 20 and a price of 500 the
        // credit is 1.20 * 500 = 600. This must follow the general side rule, which it overwrites.
        row.Alacak = round((Prm.NAKLIYE_KDV_ORANI / 100.0 + 1) * UstB.OzelNakTutar);
        row.Borc = 0;
        row.Aciklama = UstB.Cari.Isim.left(50);
    }
    // One of the two sides is 0, so the sum is the row's amount. It must be called after place,
    // since it reads the row as it stands then.
    const auto currencyShare = [&]() { return Pay(row.Borc + row.Alacak, std::abs(UstB.GenelToplam), UstB.DovizTut); };

    // 13. One row through the movement procedure.
    const auto write = [&]() {
        QString text;
        row.Aciklama = ledger::CariMuhAciklamaGetir(descriptionKind, headerQuery.get(), row.Aciklama, text).left(50);
        if (Flagler.Has(TFlag::fgDekIhrIth) && IhracatFaturasiMi())
            row.Aciklama = UstB.CaMuhAcik[2];
        if (core::PrgParamBool(Fatura, QStringLiteral("RAPORKODU2")) && first)
            row.RaporKodu2 = first->ReferansKodu;
        // The splits work out a currency share from the header again, so it has to be cleared
        // here, just before it is sent.
        if (DovizTutarSifirla)
            row.DovizTutar = 0;
        // The procedure takes its arguments by position: "$" marks text and "#" marks a number.
        // Moving a slot also breaks the settlement row, which swaps slots 6 and 7 and overwrites
        // slot 12.
        std::array<QString, ParameterCount> p;
        p[0] = QStringLiteral("$") + row.CariKod;
        p[1] = QStringLiteral("$") + core::DBDateStr(row.Tarih);
        p[2] = QStringLiteral("$") + core::DBDateStr(row.VadeTarihi);
        p[3] = QStringLiteral("$") + row.BelgeNo;
        p[4] = QStringLiteral("$") + row.Aciklama;
        p[5] = QStringLiteral("$A");
        p[6] = QStringLiteral("#") + core::DBFloatStr(row.Borc);
        p[7] = QStringLiteral("#") + core::DBFloatStr(row.Alacak);
        p[8] = QStringLiteral("#") + QString::number(row.DovizTuru);
        p[9] = QStringLiteral("#") + core::DBFloatStr(core::Yuvarla(currencyDigits, row.DovizTutar));
        p[10] = CharParam(row.RaporKodu);
        p[11] = CharParam(QChar());
        p[12] = CharParam(row.HareketTuru);
        p[13] = QStringLiteral("#") + QString::number(row.SubeKodu);
        p[14] = QStringLiteral("#") + core::DBFloatStr(0);
        p[15] = QStringLiteral("#") + core::DBFloatStr(0);
        p[16] = QStringLiteral("#0");
        p[17] = QStringLiteral("$") + row.PlasiyerKodu;
        p[18] = QStringLiteral("$") + row.EntRefKey;
        p[19] = QStringLiteral("$") + row.RaporKodu2;
        p[20] = QStringLiteral("#0");
        p[21] = QStringLiteral("$I");
        p[22] = QStringLiteral("$") + row.ProjeKodu;
        p[23] = QStringLiteral("$") + core::IlkKarakter(QString(UstB.OnayTipi), u'A');
        p[24] = QStringLiteral("#") + QString::number(UstB.OnayNum);
        p[25] = QStringLiteral("#") + QString::number(UstB.BaglantiNo);
        // The call empties its arguments when it runs, so every one of them is kept for the settlement row.
        const auto load = [&](const std::array<QString, ParameterCount>& values) {
            for (int i = 0; i < ParameterCount; ++i)
                call.SetParams(i, values[static_cast<std::size_t>(i)]);
        };
        // RunCaharDBOp gives back a number that is kept in FCariIncKeyList; with no list, keepKey
        // changes nothing and the call just runs.
        const auto run = [&](bool keepKey) {
            try {
                if (keepKey && FCariIncKeyList)
                    FCariIncKeyList->append(QString::number(ledger::RunCaharDBOp(call)));
                else
                    call.Run();
            } catch (const platform::Exception& e) {
                if (FHata)
                    FHata->EkleOK(false, FQuery.get(), {}, QString::fromUtf8(e.what()));
                throw;
            }
        };
        load(p);
        const bool plain =
            !FCariIncKeyList || (UstB.AcikFaturaTahsilat && AlisIadeTahsilat() && !AcikFaturaTahsilatOzelHesap());
        run(!plain);
        // Settling happens inside write, so a split document gets one settlement row for each
        // part. The sides change places: Borc 100, Alacak 0 becomes Borc 0, Alacak 100, and the
        // two rows cancel out. Swapping in p, not in row, leaves the amounts intact for the
        // due-date record that is filled after write.
        if (!Flagler.Has(TFlag::fgKasayaIsleme) && KapaliFaturaCariyeYaz() && !KrediKartiVar()) {
            std::swap(p[6], p[7]);
            p[12] = QStringLiteral("$D");
            load(p);
            run(true);
        }
    };

    const bool gift = Hediye;
    // 9a/10. Due-date sections.
    if (CarideBolunsun && UstB.Bolor[0] != 0 && !gift && !vatOnly && !taxOnly) {
        const double total = row.Borc + row.Alacak;
        const double whole = BolorToplam();
        const std::vector<double> shares = BolumPaylari(UstB.Bolor, whole, total);
        for (std::size_t i = 0; i < shares.size(); ++i) {
            place(shares[i], true);
            // Days count from the document date, not from the payment date: 30 days after 1 March
            // is 31 March.
            row.VadeTarihi = UstB.Tarih.AddDays(UstB.Gunler[i]);
            row.DovizTutar = currencyShare();
            if (projects)
                row.ProjeKodu = UstB.VProjeKodu[i];
            row.RaporKodu = UstB.RaporKodu[i].isEmpty() ? QChar() : UstB.RaporKodu[i].front();
            write();
            if (FatuVadeYaz) {
                TFatuVade due;
                due.SiraNo = static_cast<std::int32_t>(i + 1);
                due.OdemeGun = static_cast<std::int16_t>(UstB.Gunler[i]);
                due.Oran = Pay(UstB.Bolor[i], whole, 1);
                due.Tutar = row.Borc != 0 ? row.Borc : row.Alacak;
                due.RaporKod = UstB.RaporKodu[i].left(8);
                due.PrjKod = UstB.VProjeKodu[i].left(15);
                due.DovTutar = row.DovizTutar;
                if (!FatuVadeInsert(*FQuery, due, false))
                    return false;
            }
        }
        return true;
    }

    // 9b/11. The due-date tree.
    if (CarideBolunsun && (RiskAsanlariVadele() || Evet(Prm.vade_gun) || Evet(Prm.vade_tar)) &&
        (static_cast<int>(UstB.FtIrSip) < static_cast<int>(afDepo) ||
         KindIn(UstB.FtIrSip, {afAlTalep, afAlTeklif, afSatTalep, afSatTeklif})) &&
        !gift && !vatOnly && !taxOnly) {
        // The kind test above compares enum values, so it relies on the order of TAltFat: moving a
        // kind across afDepo would change which documents are split here.
        for (int i = 0; i < VadeTop->Count(); ++i) {
            if (!VadeTop->GetNode(i))
                continue;
            const TVadeProje& g = *static_cast<const TVadeProje*>(VadeTop->GetRecords(i));
            if (g.Tutar <= 0)
                continue;
            row.VadeTarihi = UstB.Tarih.AddDays(g.VadeGunu);
            place(g.Tutar, false);
            row.DovizTutar = currencyShare();
            if (projects)
                row.ProjeKodu = QString::fromUtf8(g.ProjeKodu);
            row.RaporKodu = g.RaporKodu[0] ? QLatin1Char(g.RaporKodu[0]) : QChar();
            write();
            if (FatuVadeYaz) {
                TFatuVade due;
                // Numbered by place in the tree, so skipped nodes leave gaps: entries at 0 and 2
                // become 1 and 3.
                due.SiraNo = i + 1;
                due.OdemeGun = static_cast<std::int16_t>(g.VadeGunu);
                due.Oran = Pay(g.Tutar, UstB.GenelToplam, 1);
                due.Tutar = g.Tutar;
                due.RaporKod = QString::fromUtf8(g.RaporKodu);
                due.PrjKod = QString::fromUtf8(g.ProjeKodu);
                due.DovTutar = row.DovizTutar;
                if (!FatuVadeInsert(*FQuery, due, false))
                    return false;
            }
        }
        return true;
    }

    // 9c/12. Project or condition-code split.
    if ((projects || Evet(Prm.OzelFirmami)) && UstB.Cari.ProjeDetay && !gift && !taxOnly) {
        // vatOnly does not stop this split, unlike the two above, so a row that holds just VAT is
        // also divided by project or condition code.
        QString vatCustomer;
        KdvCariKodu(vatCustomer);
        const bool order = UstB.FtIrSip == afASip || UstB.FtIrSip == afSSip;
        std::vector<std::pair<QString, double>> groups;
        const bool exportWithoutTax = IhracatFaturasiMi() && (UstB.Exporttype == TIhrIthTip::ftIhrKayit ||
                                                              UstB.Exporttype == TIhrIthTip::ftIhrKurFarki);
        for (int i = 0; i < FGnlKalemler->KalemAdedi(); ++i) {
            const TGnlKalem& k = *FGnlKalemler->GetYedekKalem(i);
            if (k.KoliStok)
                continue;
            const double qty = TGnlKalemler::HesMik(k);
            const double rate = k.STra_KDV;
            const bool flip = TutarKalemiMi(k) && k.STra_NF < 0;
            double base = flip ? -k.STra_NF : k.STra_NF;
            // The VAT base includes the OTV: at 20 percent, a price of 100 with an OTV of 10 gives
            // 22.
            const double unitVat = rate / 100 * (k.STra_NF + k.Stra_Otv);
            if (KdvTutariMi && KdvHaricMi)
                base = flip ? -unitVat : unitVat;
            double amount = 0;
            if (!CariKoduDegeri.isEmpty()) {
                // The VAT customer gets the unit VAT of each line, however the base was chosen.
                amount = (flip ? -unitVat : unitVat) * qty;
            } else {
                bool inclusive = false;
                // With a base of 100, an OTV of 10, a rate of 20 and a quantity of 2, the three
                // branches give 220, then 264 with VAT, and 200 for the export kinds, which add
                // neither.
                if (KdvHaricMi) {
                    amount = (base + k.Stra_Otv) * qty;
                } else if (!exportWithoutTax) {
                    amount = (base + k.Stra_Otv) * (rate / 100 + 1) * qty;
                    inclusive = true;
                } else {
                    amount = qty * base;
                }
                // Only the amount that added the VAT gives it back to the separate VAT customer.
                if (inclusive && !vatCustomer.isEmpty())
                    amount -= base * rate / 100 * qty;
            }
            const QString key = Evet(Prm.OzelFirmami) ? k.Stra_KosulK : k.ProjeKodu;
            // Groups stay in the order in which the lines first name them. That order matters,
            // because the first group carries the rounding correction.
            auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& e) { return e.first == key; });
            if (it == groups.end())
                groups.emplace_back(key, amount);
            else
                it->second += amount;
        }
        double total = 0;
        for (const auto& g : groups)
            total += g.second;
        const bool allZero = total == 0;
        const double extraCosts = UstB.Fat_AltM[0] + UstB.Fat_AltM[1];
        if (extraCosts != 0)
            for (auto& g : groups)
                g.second += Pay(g.second, total, extraCosts);
        total = 0;
        for (const auto& g : groups)
            total += g.second;
        total = round(total);
        const double genel = std::abs(UstB.GenelToplam);
        // How far the groups are from the document total. Orders are compared with their sign,
        // other documents by absolute value. On an invoice with groups of 60.40 and 39.70 and a
        // total of 100, the difference is 0.10 and the first group becomes 60.30.
        double difference = order ? total - genel : std::abs(total) - genel;
        double residual = 0;
        if (!groups.empty()) {
            double sum = 0;
            for (std::size_t i = 0; i < groups.size(); ++i) {
                // A trial run of the rounding, because rounding each group can lose a cent that
                // rounding the sum keeps. On an invoice with three groups of 10.004 and a total of
                // 30.01, at two decimals, the rounded groups add up to 30.00, so the residual is
                // -0.01 and the first row becomes 10.01.
                double v = round(groups[i].second);
                if (i == 0)
                    v -= difference;
                if (order && UstB.GenelToplam < 0)
                    v = -v;
                sum += v;
            }
            sum = round(sum);
            residual = order ? sum - genel : std::abs(sum) - genel;
        }
        for (const auto& g : groups) {
            if (Evet(Prm.OzelFirmami))
                row.RaporKodu2 = g.first;
            else
                row.ProjeKodu = g.first;
            double amount = round(g.second) - difference;
            amount = order ? amount + residual : amount - residual;
            // Cleared after the first group so that the correction is applied once, even if that
            // group then comes out at 0 and is skipped.
            difference = 0;
            residual = 0;
            if (order && UstB.GenelToplam < 0)
                amount = -amount;
            row.DovizTutar = 0;
            place(amount, false);
            // The total divided by the currency total is the rate: 3000 / 100 = 30, so a part of
            // 1500 gives 50. Both tests keep a zero out of the divisions.
            if (UstB.DovizTut > 0 && UstB.GenelToplam != 0) {
                if (row.Borc > 0)
                    row.DovizTutar = row.Borc / (UstB.GenelToplam / UstB.DovizTut);
                else if (row.Alacak > 0)
                    row.DovizTutar = row.Alacak / (UstB.GenelToplam / UstB.DovizTut);
            }
            if (amount == 0)
                continue;
            write();
        }
        // Groups of 0 are skipped above, so a company that asks for rows without an amount gets
        // its row here.
        if (allZero && !tutarliCari)
            write();
        return true;
    }

    // 9d. One row.
    if (projects)
        row.ProjeKodu = UstB.Proje_Kodu;
    write();
    return true;
}

} // namespace documents
