/*
 * Turns a commercial document into a printed design or into a mail. EPostaGonder makes a
 * short-lived TFaturaBasimObj and calls Print on it; the overrides here supply the parts that
 * depend on the document. EPostaHazirlik fills the recipients, attachment names and subject, and
 * StandartEPosta uses that subject as the page title, so the subject has to be set first.
 * DizaynBasim and DizaynEPosta instead hand the document to entries looked up in the design
 * library and keep the HTML they give back. An entry that is not found is skipped or answered with
 * a fallback, so each lookup is tested before its call.
 */
#include "documents/posting/invoice_print.h"

#include "core/custom_params.h"
#include "core/messages.h"
#include "core/number_helpers.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "core/switches.h"
#include "data/query.h"
#include "data/query_text.h"
#include "documents/lines/lines.h"
#include "erp/erp_session.h"
#include "messaging/eposta.h"
#include "messaging/html_page.h"
#include "platform/date_text.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace documents {

namespace {

using messaging::TDisIslemTipi;
using messaging::THTML;
using messaging::THTMLOp;
using messaging::THTMLTag;
using messaging::TIcIslemTipi;

constexpr core::Module Fatura = core::Module::Fatura;
// One of these two follows the title in a mail subject, chosen by FFat->Yeni(), when the
// detailed-subject parameter is on.
constexpr core::Message NewDocument{core::Module::Vorelk, 2714};
constexpr core::Message ChangedDocument{Fatura, 4975};
// BalanceDrop and Cancelled are added in square brackets at the end of the subject, for those two
// internal events only.
constexpr core::Message BalanceDrop{Fatura, 1729};
constexpr core::Message Cancelled{Fatura, 1922};
const QString Width = QStringLiteral("Width=\"100%\"");

QString Text(int number)
{
    return core::MesajGetir(core::Message{Fatura, number});
}

// Prices, quantities, rates and totals on the standard page share this one mask, so a change here
// changes them all alike. Depot numbers and currency types are written as plain integers instead.
QString Amount(double value)
{
    return core::FormatFloatMask(2, true, false, value);
}

// A blank code gives an empty name without a lookup, so callers may pass an optional customer as
// it is.
QString CustomerName(const QString& code)
{
    if (code.trimmed().isEmpty())
        return {};
    return messaging::CariIsmi(code);
}

// The document's title message by kind; none for kinds without one.
std::optional<core::Message> TitleMessage(TAltFat kind)
{
    // The message texts may hold an "&"; callers strip it after reading the text. A kind added
    // here also gains a mail subject, because EPostaHazirlik builds one only when a title is
    // found.
    switch (kind) {
    case TAltFat::afSFat: return core::Message{Fatura, 18};
    case TAltFat::afAFat: return core::Message{Fatura, 20};
    case TAltFat::afSIrs: return core::Message{Fatura, 22};
    case TAltFat::afAIrs: return core::Message{Fatura, 24};
    case TAltFat::afDepo: return core::Message{Fatura, 34};
    case TAltFat::afLokalDepo: return core::Message{Fatura, 1582};
    case TAltFat::afASip: return core::Message{Fatura, 32};
    case TAltFat::afSSip: return core::Message{Fatura, 30};
    case TAltFat::afAmbarG: return core::Message{Fatura, 36};
    case TAltFat::afAmbarC: return core::Message{Fatura, 50};
    case TAltFat::afAlTalep: return core::Message{core::Module::Teklif, 7};
    case TAltFat::afAlTeklif: return core::Message{core::Module::Teklif, 8};
    case TAltFat::afSatTalep: return core::Message{core::Module::Teklif, 9};
    case TAltFat::afSatTeklif: return core::Message{core::Module::Teklif, 10};
    case TAltFat::afSProforma: return core::Message{Fatura, 4964};
    case TAltFat::afAProforma: return core::Message{Fatura, 4965};
    case TAltFat::afAKProforma: return core::Message{Fatura, 4966};
    default: return std::nullopt;
    }
}

// The kinds whose attachments EPostaHazirlik looks up under table "13".
bool RequestOrOffer(TAltFat kind)
{
    return kind == TAltFat::afAlTalep || kind == TAltFat::afAlTeklif || kind == TAltFat::afSatTalep ||
           kind == TAltFat::afSatTeklif;
}

// The stored description column a line row shows: the program parameter names one of the ten.
std::optional<QString> LineDescriptionColumn()
{
    // The same parameter is read twice: first as a switch for having the column at all, then as
    // the text that names it. No value means no column, while an empty text still gives a column,
    // whose cells LineDescription leaves empty.
    if (!core::PrgParamBool(QStringLiteral("FATURA"), QStringLiteral("EPOSTASATIRACIKLAMA")))
        return std::nullopt;
    const core::TBasisClass* session = core::CurrentSession();
    const QString which = session
                              ? session->PrgParam()
                                    ->Get_GrpStrValue(QStringLiteral("FATURA"), QStringLiteral("EPOSTASATIRACIKLAMA"))
                                    .trimmed()
                              : QString();
    return which;
}

QString LineDescription(const TGnlFat& fat, const TGnlKalem& line, const QString& which)
{
    // Only ACIKLAMA1 to ACIKLAMA10 exist: any other parameter text names no column, and never reaches the
    // statement.
    bool number = false;
    // The number is turned back into text and compared, so only the plain spelling passes: "3" is
    // taken, while "03" also converts to 3 but differs from "3" and is refused, as are "0" and
    // "11".
    const int column = which.toInt(&number);
    if (!number || column < 1 || column > 10 || which != QString::number(column))
        return {};
    data::TXQuery query;
    QString scope;
    // With a session the branch condition of WhereXValue is added; without one the scope stays
    // empty and the statement ends after the line number.
    if (const core::TBasisClass* session = core::CurrentSession())
        scope = QStringLiteral(" AND ") + session->WhereXValue();
    // Runs once for each line row of the page. The row is found by kind, document number, customer
    // and the line's Sira, so it depends on the line order under which the note was stored.
    query.RecSQL(core::Sql("SELECT ACIKLAMA{column} AS ACIKLAMA FROM SSATIRAC{noLock} WHERE BGTIP = {kind} "
                           "AND FATNO = {number} AND CKOD = {customer} AND SIRANO = {line}{scope}",
                           {{"column", QString::number(column)},
                            {"noLock", data::NoLockHint()},
                            {"kind", core::Trnk(AltFatKodu(fat.Ust.FtIrSip))},
                            {"number", core::Trnk(fat.Ust.FatIrs_No)},
                            {"customer", core::Trnk(fat.Ust.Cari.Kod)},
                            {"line", QString::number(line.Sira)},
                            {"scope", scope}}));
    return query.Eof() ? QString() : query.FieldByName(QStringLiteral("ACIKLAMA")).AsString();
}

} // namespace

QString FaturaBasligi(TAltFat Kind)
{
    // A kind without a title leaves the text null, and removing "&" from it changes nothing.
    const std::optional<core::Message> title = TitleMessage(Kind);
    QString text = title ? core::MesajGetir(*title) : QString();
    return text.remove(QLatin1Char('&'));
}

std::int32_t FaturaDizaynTipi(const TGnlFat& Fat)
{
    const TAltFat kind = Fat.Ust.FtIrSip;
    // This test comes before the switch because it overrides the kind: a purchase waybill would
    // give 4 below, but with fgIrsdenFata set it gives 2, and a sales waybill gives 1 instead of
    // 3.
    if (Fat.Flagler.Has(TFlag::fgIrsdenFata))
        return kind == TAltFat::afSFat || kind == TAltFat::afSIrs ? 1 : 2;
    switch (kind) {
    case TAltFat::afAFat:
    case TAltFat::afAProforma:
    case TAltFat::afAKProforma: return 2;
    case TAltFat::afSIrs:
    case TAltFat::afSSIrs:
    case TAltFat::afSPSIrs: return 3;
    case TAltFat::afAIrs:
    case TAltFat::afSAIrs:
    case TAltFat::afSPAIrs: return 4;
    case TAltFat::afSSip: return 5;
    case TAltFat::afASip: return 6;
    case TAltFat::afDepo:
    case TAltFat::afLokalDepo: return 7;
    case TAltFat::afAmbarG:
    case TAltFat::afAmbarC: return 8;
    case TAltFat::afSatTalep: return 25;
    case TAltFat::afAlTalep: return 26;
    case TAltFat::afSatTeklif: return 27;
    case TAltFat::afAlTeklif: return 28;
    // Kinds not named above, the sales invoice and the sales proforma among them, use design kind
    // 1.
    default: return 1;
    }
}

// Builds the page in order: header rows, one table of lines, then totals. The column switches are
// read once at the top and used for both headings and cells. Ten columns are fixed; with
// configurations on, line discounts on and KADEMELI at 3, the table has 10 + 2 + 3 = 15.
QString FaturaStandartSayfasi(const TGnlFat& Fat, const QString& Title, const TGnlKalem* Kalem)
{
    const TUstBilgiler& ust = Fat.Ust;
    const PARAM& prm = Fat.Prm;
    const core::TBasisClass* session = core::CurrentSession();
    const erp::TG_VClass* erpSession = erp::CurrentGV();
    const bool flexible = erpSession && erpSession->EsnekYapVarMi();
    const bool freeGoods = prm.MAL_FAZLASI_ISKONTOSU == QLatin1Char('E');
    const bool lineDiscounts = prm.MAL_BAZI_ISKONTOSU == QLatin1Char('E');
    const bool extraField = prm.EK_ALAN == QLatin1Char('E');
    const bool projects = session && session->Proje_Uygulamasi() == QLatin1Char('E');
    // This relies on the order of the TAltFat values: kinds placed before afDepo get the order
    // number column. Moving a value in that enumeration can add or drop the column.
    const bool orderNumber = ust.FtIrSip < TAltFat::afDepo;
    const std::optional<QString> descriptionColumn = LineDescriptionColumn();

    THTML page;
    page.InitPage(Title);
    page.Wrt(THTMLTag::htCenter, THTMLOp::hoStart);
    page.Wrt(THTMLTag::htTable, THTMLOp::hoStart, Width);
    // Captures the page by reference, so header and total rows go straight into whichever table is
    // open at the time of the call.
    const auto row = [&page](const QString& label, const QString& value) { page.BilgiSatiriYaz(label, value); };
    row(Text(1592), ust.Cari.Kod + QLatin1Char(' ') + CustomerName(ust.Cari.Kod));
    row(Text(1142), ust.FatIrs_No);
    row(Text(503), platform::DateToStr(ust.Tarih));
    if (!ust.Pla_Kodu.trimmed().isEmpty())
        row(Text(518), ust.Pla_Kodu);
    if (!ust.TesCari.Kod.trimmed().isEmpty())
        row(QStringLiteral("Teslim Cari Bilgileri"),
            ust.TesCari.Kod + QLatin1Char(' ') + CustomerName(ust.TesCari.Kod));
    if (Fat.SiparisMi())
        row(Text(519), platform::DateToStr(ust.Siparis_Test));
    if (!ust.Proje_Kodu.trimmed().isEmpty())
        row(Text(1588), ust.Proje_Kodu);
    row(Text(926), platform::DateToStr(ust.OdemeTarihi));
    if (!ust.Aciklama.trimmed().isEmpty())
        row(Text(731), ust.Aciklama);
    // The code is a single character, so both a null character and a space count as not filled in,
    // and the row is left out.
    if (!ust.Kod1.isNull() && !ust.Kod1.isSpace())
        row(Text(728), QString(ust.Kod1));
    if (!ust.Kod2.isNull() && !ust.Kod2.isSpace())
        row(Text(729), QString(ust.Kod2));
    page.Wrt(THTMLTag::htTable, THTMLOp::hoStop);
    page.Wrt(THTMLTag::htLine, THTMLOp::hoStart);

    // Headings and cells are two separate lists matched only by position. Each condition and its
    // place in the order must be the same here and in the line loop below, or the values slide
    // under the wrong headings.
    QStringList headings{Text(500), Text(1575)};
    if (flexible)
        headings << Text(3129) << Text(3130);
    headings << Text(508) << Text(666) << Text(513) << Text(515) << Text(501);
    if (freeGoods)
        headings.push_back(Text(511));
    headings.push_back(Text(505));
    if (lineDiscounts)
        headings.push_back(Text(510));
    // The 2nd to 6th line discounts, as far as the discount steps go.
    const int steps = lineDiscounts ? prm.KADEMELI : 0;
    const int laterDiscounts[] = {512, 3659, 3660, 3661, 3662};
    // Step 1 stands for the 2nd discount, as the 1st has its own column above. With KADEMELI at 3,
    // steps 1 and 2 run and add the 2nd and 3rd discounts; with 0 or 1 none is added. The bound of
    // 5 keeps the index inside the label array even for a larger parameter.
    for (int step = 1; step <= 5 && step < steps; ++step)
        headings.push_back(Text(laterDiscounts[step - 1]));
    headings << Text(961) << Text(519);
    if (orderNumber)
        headings.push_back(Text(525));
    if (extraField)
        headings.push_back(Text(1058));
    if (descriptionColumn)
        headings.push_back(Text(1606) + *descriptionColumn);
    if (projects)
        headings.push_back(Text(1588));
    page.Wrt(THTMLTag::htTable, THTMLOp::hoStart, Width);
    page.TabloSatiriYaz(THTMLTag::htTHead, headings);

    // Holds pointers that the document or the caller owns, so one loop serves a single line and a
    // whole document alike.
    std::vector<const TGnlKalem*> lines;
    if (Kalem)
        lines.push_back(Kalem);
    else
        for (int index = 0; index < Fat.Kalemler()->KalemAdedi(); ++index)
            lines.push_back(Fat.Kalemler()->GetKalem(index));
    for (const TGnlKalem* line : lines) {
        QStringList cells{line->STra_KOD, line->MALADI};
        if (flexible)
            cells << line->Yapkod << line->YapAcik;
        cells << QString::number(line->DEPO_KODU) << QString::number(line->Gir_Depo_Kodu)
              << QString::number(line->STra_DOVTIP) << Amount(line->STra_DOVFIAT) << Amount(line->STra_GCMIK);
        if (freeGoods)
            cells.push_back(Amount(line->STra_MALFISK));
        cells.push_back(Amount(line->STra_BF));
        if (lineDiscounts)
            cells.push_back(Amount(line->STra_SatIsk));
        // The same order as laterDiscounts, so that one step picks the heading and the amount that
        // belong together.
        const double later[] = {line->STra_SatIsk2, line->STra_SatIsk3, line->STra_SatIsk4, line->STra_SatIsk5,
                                line->STra_SatIsk6};
        for (int step = 1; step <= 5 && step < steps; ++step)
            cells.push_back(Amount(later[step - 1]));
        // The amount is worked out by the line list, not stored on the line, so the list is asked
        // even when only one line is shown.
        cells.push_back(Amount(Fat.Kalemler()->KalemTutar(*line)));
        cells.push_back(platform::DateTimeToStr(line->STra_testar));
        if (orderNumber)
            cells.push_back(line->STra_SIPNUM);
        if (extraField)
            cells.push_back(line->Ekalan);
        if (descriptionColumn)
            cells.push_back(LineDescription(Fat, *line, *descriptionColumn));
        if (projects)
            cells.push_back(line->ProjeKodu);
        page.TabloSatiriYaz(THTMLTag::htTCol, cells);
    }
    page.Wrt(THTMLTag::htTable, THTMLOp::hoStop);
    page.Wrt(THTMLTag::htLine, THTMLOp::hoStart);

    // A page for a single line shows no totals, since they belong to the whole document; a
    // document without lines shows none either. Gross, VAT and grand total are written even when
    // zero, the other rows only when they hold an amount.
    if (!Kalem && Fat.Kalemler()->KalemAdedi() > 0) {
        page.Wrt(THTMLTag::htTable, THTMLOp::hoStart, Width);
        if (ust.DovizTut != 0)
            row(Text(1133), Amount(ust.DovizTut));
        row(Text(1128), Amount(ust.BrutTutar));
        if (ust.Sat_IskT != 0)
            row(Text(821), Amount(ust.Sat_IskT));
        if (ust.MFaz_IskT != 0)
            row(Text(511), Amount(ust.MFaz_IskT));
        // One label for each general discount, matched by index, so a longer Gen_Isk needs more
        // labels here.
        const int generalLabels[] = {708, 710, 712};
        for (std::size_t index = 0; index < ust.Gen_Isk.size(); ++index)
            if (ust.Gen_Isk[index].Tutar != 0)
                row(Text(generalLabels[index]), QStringLiteral(" %") + Amount(ust.Gen_Isk[index].Oran) +
                                                    QStringLiteral(" s ") + Amount(ust.Gen_Isk[index].Tutar));
        row(Text(1650), Amount(ust.KDV));
        if (ust.Fat_AltM[0] != 0)
            row(Text(1642), Amount(ust.Fat_AltM[0]));
        if (ust.Fat_AltM[1] != 0)
            row(Text(1643), Amount(ust.Fat_AltM[1]));
        row(Text(824), Amount(ust.GenelToplam));
        page.Wrt(THTMLTag::htTable, THTMLOp::hoStop);
        page.Wrt(THTMLTag::htLine, THTMLOp::hoStart);
    }
    // Closes the centring opened before the first table. The buffer is read only after DonePage
    // has finished the page.
    page.Wrt(THTMLTag::htCenter, THTMLOp::hoStop);
    page.DonePage();
    return page.Buffer();
}

// The object keeps the bare document pointer and does not own it, so the document must outlive it.
// The first argument of the base stays null.
TFaturaBasimObj::TFaturaBasimObj(TGnlFat* PBasimYapi, bool PEPosta, TIcIslemTipi PEPostaIcIslemTipi)
    : TDizaynBasimObj(nullptr, PEPosta, PEPostaIcIslemTipi), FFat(PBasimYapi)
{
}

QString TFaturaBasimObj::GetDLLName() const
{
    return core::DizaynLibrary;
}

void TFaturaBasimObj::TopluBasim()
{
    // The library is loaded explicitly here, before the entry is looked up. A library without that
    // entry leaves the call out silently.
    LoadBasimDLL();
    if (const auto* bulk = GetProcFromDLL(core::TopluBasimYapiliyorEntry))
        (*bulk)();
}

void TFaturaBasimObj::BasimHazirlik()
{
    // -1 stands for no choice, so the library is told a design number only when one was set on
    // this object.
    if (GlbDizaynId != -1)
        if (const auto* design = GetProcFromDLL(core::GlobalDizaynNumarasiAktarEntry))
            (*design)(GlbDizaynId);
    // A chosen printer is passed on only for a document with the fgVrnOpen flag; otherwise
    // PrinterIndex has no effect here.
    if (PrinterIndex != -1 && FFat->Flagler.Has(TFlag::fgVrnOpen))
        if (const auto* printer = GetProcFromDLL(core::GlobalPrinterIndexAktarEntry))
            (*printer)(PrinterIndex);
    // Unlike the two settings above, this one is passed on whenever the entry exists, even with an
    // empty PlakaNo.
    if (const auto* scale = GetProcFromDLL(core::KantarAyarlaEntry))
        (*scale)(0, PlakaNo);
}

// Tries the richest way first: with StreamSupport, the entry that returns HTML, or its PDF variant
// when PDFPath is set. When that entry is not found, control falls through to the plain print
// entry. Only when this one is not found either does the method record the reason and return
// false.
bool TFaturaBasimObj::DizaynBasim()
{
    if (StreamSupport) {
        QString html;
        if (PDFPath.isEmpty()) {
            if (const auto* stream = GetProcFromDLL(core::DizaynBasimWithStreamEntry)) {
                (*stream)(core::GetDataGlobal(), GetModulID(), FFat, html);
                // The entry writes into a local string, which replaces HTMLContent only after the
                // call has come back.
                HTMLContent = html;
                return true;
            }
        } else if (const auto* stream = GetProcFromDLL(core::DizaynBasimWithStreamPDFEntry)) {
            (*stream)(core::GetDataGlobal(), GetModulID(), FFat, PDFPath, html);
            HTMLContent = html;
            return true;
        }
    }
    if (const auto* print = GetProcFromDLL(core::DizaynBasimEntry)) {
        (*print)(core::GetDataGlobal(), GetModulID(), FFat);
        return true;
    }
    SetLastError(NotPrintedReason(core::DizaynBasimEntry.name));
    return false;
}

// First reads the design's fixed row to learn whether it is a visual one, since that decides which
// library entry makes the mail body. A design without a row counts as not visual.
void TFaturaBasimObj::DizaynEPosta()
{
    data::TXQuery design;
    design.RecSQL(core::Sql("SELECT * FROM TBLDIZAYNSABIT WHERE DIZAYNNO = {design}",
                            {{"design", core::Trnk(QString::number(EPostaDizaynId))}}));
    GorselMi = !design.Eof() && design.FieldByName(QStringLiteral("GRSDZN")).AsString() == QLatin1String("E");
    QString html;
    // The visual way ends in its own return. When the entry is not found or no work folder could
    // be had, HTMLContent keeps its former value and the text entry is not tried instead.
    if (GorselMi) {
        // The design's file is made in the process's own folder, which other users cannot enter.
        PDFPath = messaging::MailWorkFolder();
        if (const auto* visual = GetProcFromDLL(core::EPostaBasimWithPDFEntry); visual && !PDFPath.isEmpty()) {
            (*visual)(core::GetDataGlobal(), GetModulID(), FFat, EPostaDizaynId, PDFPath, html);
            HTMLContent = html;
        }
        return;
    }
    if (const auto* mail = GetProcFromDLL(core::DizaynEPostaBasimEntry)) {
        (*mail)(core::GetDataGlobal(), GetModulID(), FFat, EPostaDizaynId, html);
        HTMLContent = html;
    }
}

// Sets up an outside mail of one transaction kind: the contacts of the document's customer, then,
// if the parameter asks for it, the mail list of the delivery customer as one more entry.
// EPostaHazirlik calls it at most once per run.
void TFaturaBasimObj::CariIrtibatlari(TDisIslemTipi Kind)
{
    // The list is replaced only when the lookup gives a result. This must come before the delivery
    // list is appended, or the assignment would throw that entry away.
    if (auto contacts = messaging::CariIrtibatListesiGetir(FFat->Ust.Cari.Kod, Kind, QStringLiteral("IslemTipi")))
        IrtibatList = std::move(*contacts);
    if (core::PrgParamBool(QStringLiteral("EPOSTA"), QStringLiteral("TESLIMCARI"))) {
        messaging::TMailList delivery;
        messaging::CariMailListesiGetir(FFat->Ust.TesCari.Kod, Kind, QStringLiteral("IslemTipi"), delivery);
        IrtibatList.push_back(delivery);
    }
    EPostaDisIslemTipi = Kind;
}

// Chooses the recipients, then the attachments, then the subject. Without an internal event the
// document's kind decides and outside contacts are used; with one, the users registered for that
// event are. Two cases return early and leave the subject as it was.
void TFaturaBasimObj::EPostaHazirlik()
{
    const TUstBilgiler& ust = FFat->Ust;
    const TAltFat kind = ust.FtIrSip;
    // The recipients and attachment names of an earlier run on the same object are dropped first,
    // so the early returns below leave both empty.
    AdrList = messaging::TMailList();
    FileAttachmentNames.clear();
    if (EPostaIcIslemTipi == TIcIslemTipi::icitNone) {
        switch (kind) {
        case TAltFat::afSFat:
        case TAltFat::afAFat: CariIrtibatlari(TDisIslemTipi::disitFatura); break;
        case TAltFat::afSIrs:
        case TAltFat::afAIrs: CariIrtibatlari(TDisIslemTipi::disitIrsaliye); break;
        case TAltFat::afDepo: CariIrtibatlari(TDisIslemTipi::disitDAT); break;
        case TAltFat::afLokalDepo: {
            // A local depot transfer is mailed for one line at a time, because the receiver is the
            // customer who owns that line's receiving depot. Without a line there is nobody to
            // look up.
            if (!EPostaKalem)
                return;
            data::TXQuery owner;
            owner.RecSQL(core::Sql("SELECT CARI_KODU FROM STOKDP WHERE DEPO_KODU = {depot}",
                                   {{"depot", QString::number(EPostaKalem->Gir_Depo_Kodu)}}));
            const QString customer =
                owner.Eof() ? QString() : owner.FieldByName(QStringLiteral("CARI_KODU")).AsString();
            // A depot that is not found or has no customer leaves AdrList empty, yet the
            // transaction kind is still set and the subject still built.
            if (!customer.trimmed().isEmpty())
                messaging::CariMailListesiGetir(customer, TDisIslemTipi::disitDAT, QStringLiteral("IslemTipi"),
                                                AdrList);
            EPostaDisIslemTipi = TDisIslemTipi::disitDAT;
            break;
        }
        case TAltFat::afASip:
        case TAltFat::afSSip: CariIrtibatlari(TDisIslemTipi::disitSiparis); break;
        case TAltFat::afAmbarG:
        case TAltFat::afAmbarC:
            // Warehouse slips go to a customer only when CikisYeri is 'F'; for other values
            // nothing more is prepared.
            if (ust.CikisYeri != QLatin1Char('F'))
                return;
            CariIrtibatlari(TDisIslemTipi::disitAmbar);
            break;
        case TAltFat::afAlTalep:
        case TAltFat::afSatTalep: CariIrtibatlari(TDisIslemTipi::disitTalep); break;
        case TAltFat::afAlTeklif:
        case TAltFat::afSatTeklif: CariIrtibatlari(TDisIslemTipi::disitTeklif); break;
        default: break;
        }
    } else {
        TIcIslemTipi event = EPostaIcIslemTipi;
        // Callers report any cancellation as icitFaturaIptal. It is turned here into the request
        // or offer event, so that the users registered for those get the mail. EPostaIcIslemTipi
        // itself stays unchanged, and the subject suffix below still tests for the invoice event.
        if (event == TIcIslemTipi::icitFaturaIptal && (kind == TAltFat::afAlTalep || kind == TAltFat::afSatTalep))
            event = TIcIslemTipi::icitTalepIptal;
        else if (event == TIcIslemTipi::icitFaturaIptal &&
                 (kind == TAltFat::afAlTeklif || kind == TAltFat::afSatTeklif))
            event = TIcIslemTipi::icitTeklifIptal;
        messaging::KullaniciMailListesiGetir(event, AdrList);
    }

    // One contact list that wants files is enough to look the attachments up for the whole mail.
    const bool attachments = std::any_of(IrtibatList.begin(), IrtibatList.end(), [](const messaging::TMailList& item) {
        return item.DosyaEkOlarakGonderilsin;
    });
    if (attachments) {
        const QString table = kind == TAltFat::afASip || kind == TAltFat::afSSip ? QStringLiteral("12")
                              : RequestOrOffer(kind)                             ? QStringLiteral("13")
                                                                                 : QStringLiteral("11");
        // The attachment key is kind code, document number and customer code joined without a
        // separator, so the number has to be in the same form in which the attachments were
        // stored.
        FileAttachmentNames =
            messaging::EvrakEkDosyalari(QString(AltFatKodu(kind)) + ust.FatIrs_No + ust.Cari.Kod, table);
    }

    QString detail;
    // The release check comes first; when it fails the parameter is not read and the subject has
    // no detail part.
    if (core::OnayliSurumKontrol(9, 0, 23, false) &&
        core::PrgParamBool(QStringLiteral("FATURA"), QStringLiteral("EPOSTA_KONU_DETAYLANDIRILSIN")))
        detail = QStringLiteral(" - ") + core::MesajGetir(FFat->Yeni() ? NewDocument : ChangedDocument);
    if (const std::optional<core::Message> title = TitleMessage(kind)) {
        QString heading = core::MesajGetir(*title) + detail;
        // Gives title, detail, number and customer name, as in "Title - Detail / Number / Name".
        // The "&" is removed from the title and detail only, so a customer name that contains one
        // keeps it.
        EPostaKonu = heading.remove(QLatin1Char('&')) + QStringLiteral(" / ") + ust.FatIrs_No + QStringLiteral(" / ") +
                     CustomerName(ust.Cari.Kod);
    }
    // The suffixes are appended to whatever subject is there, so they must follow the block that
    // assigns it.
    if (EPostaIcIslemTipi == TIcIslemTipi::icitBakiyeDusme)
        EPostaKonu += QStringLiteral(" [") + core::MesajGetir(BalanceDrop) + QLatin1Char(']');
    else if (EPostaIcIslemTipi == TIcIslemTipi::icitFaturaIptal) {
        QString cancelled = core::MesajGetir(Cancelled);
        EPostaKonu += QStringLiteral(" [") + cancelled.remove(QLatin1Char('&')) + QLatin1Char(']');
    }
}

void TFaturaBasimObj::StandartEPosta()
{
    // The standard page is plain HTML, so the mark that DizaynEPosta may have set is taken back.
    GorselMi = false;
    // EPostaKalem limits the page to one line; when it is null the whole document is shown with
    // its totals.
    HTMLContent = FaturaStandartSayfasi(*FFat, EPostaKonu, EPostaKalem);
}

} // namespace documents

namespace documents {

// The print object lives only for this call, so the document and the line need to stay valid just
// until Print returns. A null Kalem means the whole document.
void TGnlFat::EPostaGonder(const TGnlKalem* Kalem, TIcIslemTipi IcIslemTipi)
{
    TFaturaBasimObj print(this, true, IcIslemTipi);
    // Switched off for the local depot transfer, the kind whose mail needs a line and so takes one
    // call per line.
    print.AfterPrintDisposeDizaynDll = Ust.FtIrSip != TAltFat::afLokalDepo;
    print.GlbDizaynId = -1;
    print.EPostaKalem = Kalem;
    print.Print();
}

} // namespace documents
