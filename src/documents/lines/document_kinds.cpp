/*
 * Maps document kinds to and from the codes stored with them, and to their movement types, detail
 * table types, programs and captions. The answers come from constant tables and switches over the
 * kind, some of them adjusted by parameters or the current session. ProgramOf is the shared lookup
 * behind the program numbers, the session setting and the caption. BelgeModulProgramAyarla is the
 * one function here that changes session state, and IslemYetkiKontrol later reads what it stored
 * when it is asked about the running program.
 */
#include "documents/lines/document_kinds.h"

#include "core/messages.h"
#include "core/modules.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/switches.h"
#include "core/text_helpers.h"
#include "data/query.h"
#include "data/query_cache.h"
#include "documents/lines/library_switches.h"
#include "documents/lines/lines.h"
#include "erp/data_shortcuts.h"
#include "platform/exceptions.h"

#include "erp/erp_session.h"

namespace documents {

namespace {

// Movement type of each kind, in the order of TAltFat.
constexpr char KindMovement[AltFatCount] = {'J', 'J', 'H', 'H', 'B', 'B', 'H', 'H', 'H', 'H', 'N',
                                            'N', 'H', 'H', 'H', 'H', 'N', 'N', 'H', 'H', 'H', 'H'};
// Movement type of each invoice type; 0 for none.
constexpr char TypeMovement[] = {0, 'I', 0, 'K', 'L', 'M', 'H', 'H', 'H'};

// HareketTuruGetir returns early for these kinds, so their KindMovement entries serve only to keep
// the later ones in position.
bool DepoTuru(TAltFat kind)
{
    return kind == TAltFat::afDepo || kind == TAltFat::afLokalDepo || kind == TAltFat::afAmbarG ||
           kind == TAltFat::afAmbarC;
}

// A caption is a message number within the module, so the two are read together. afDepo and
// afLokalDepo share program 11 and differ only in caption.
struct KindProgram {
    TAltFat kind;
    int module;
    int program;
    int caption;
};
// Kinds 0 to 9 belong to the document module, 12 to 15 to offers and requests.
constexpr KindProgram Programs[] = {
    {TAltFat::afSFat, 1, 1, 18},     {TAltFat::afAFat, 1, 2, 20},       {TAltFat::afSIrs, 1, 3, 22},
    {TAltFat::afAIrs, 1, 4, 24},     {TAltFat::afDepo, 1, 11, 34},      {TAltFat::afLokalDepo, 1, 11, 1582},
    {TAltFat::afASip, 1, 8, 32},     {TAltFat::afSSip, 1, 7, 30},       {TAltFat::afAmbarG, 1, 12, 36},
    {TAltFat::afAmbarC, 1, 75, 50},  {TAltFat::afAlTalep, 40, 1, 7},    {TAltFat::afAlTeklif, 40, 2, 8},
    {TAltFat::afSatTalep, 40, 3, 9}, {TAltFat::afSatTeklif, 40, 4, 10},
};

// Null for a kind without an entry, so callers test the result. The pointer leads into the
// constant table and stays valid.
const KindProgram* ProgramOf(TAltFat kind)
{
    for (const KindProgram& item : Programs)
        if (item.kind == kind)
            return &item;
    return nullptr;
}

// A cost-accounting setting that is 'E'; blank reads as 'H'.
bool MaliyetAyari(const char* name)
{
    // A setting that cannot be read counts as off: no open row, no such column, or a platform
    // exception.
    try {
        const data::TXQuery* row = erp::GetCachedPrmQuery(data::PRM_MALIYETMUH, nullptr, false, -1);
        if (!row || !row->Active() || row->Eof())
            return false;
        const data::TXField* field = row->FindField(QLatin1String(name));
        return field && core::IlkKarakter(field->AsString(), u'H') == u'E';
    } catch (const platform::Exception&) {
        return false;
    }
}

} // namespace

// Looks at the code alone, so kinds that share a code are not told apart; FtIrSipToAltFat does
// that with the sub-code. An unknown code gives nullopt instead of a default kind.
std::optional<TAltFat> AltFatOfKod(QChar Code)
{
    for (const TAltFatInfo& info : AltFatTable)
        if (Code == QChar::fromLatin1(info.Code))
            return info.Kind;
    return std::nullopt;
}

QChar HareketTuruGetir(TAltFat Kind, TFatTip Tip, QChar Verilen)
{
    if (DepoTuru(Kind))
        return Verilen;
    QChar result = QChar::fromLatin1(KindMovement[static_cast<std::size_t>(Kind)]);
    // Read before the kind is tested, so Tip must lie within the table's nine entries, 0 to 8,
    // even for a kind that ignores it.
    const char byType = TypeMovement[static_cast<std::size_t>(Tip)];
    // A type whose entry is 0, and ftIhracat, leave an invoice with its kind's letter.
    if ((Kind == TAltFat::afSFat || Kind == TAltFat::afAFat) && byType != 0 && Tip != TFatTip::ftIhracat)
        result = QChar::fromLatin1(byType);
    if ((Kind == TAltFat::afSIrs || Kind == TAltFat::afAIrs) &&
        core::PrgParamBool(QStringLiteral("FATURA"), QStringLiteral("IADETIPI")) &&
        (Tip == TFatTip::ftIade || Tip == TFatTip::ftZIade))
        result = QChar::fromLatin1(byType);
    return result;
}

TAltFat FtIrSipToAltFat(QChar Kod, QChar AltKod, bool Ambar)
{
    for (const TAltFatInfo& info : AltFatTable) {
        if (Kod != QChar::fromLatin1(info.Code))
            continue;
        // With Ambar set, sub-code 'D' fits only afLokalDepo and 'X' only the two afAmbar kinds.
        // With Ambar clear the afAmbar kinds accept any sub-code, so the order of AltFatTable
        // decides.
        bool holds = false;
        switch (info.Kind) {
        case TAltFat::afLokalDepo: holds = AltKod == u'D'; break;
        case TAltFat::afAmbarG:
        case TAltFat::afAmbarC: holds = AltKod == u'X' || !Ambar; break;
        default: holds = AltKod != u'D' && AltKod != u'X';
        }
        if (holds)
            return info.Kind;
    }
    // The caller cannot tell this fallback from a real match on afSFat.
    return TAltFat::afSFat;
}

// StokSabitSQL writes this number into its join on KALEMDETAY, so it has to agree with the
// TABLOTIPI of the stored rows.
int KalemTabloTipiKod(QChar Kod)
{
    switch (Kod.unicode()) {
    case u'1':
    case u'2':
    case u'3':
    case u'4':
    case u'8':
    case u'9':
    case u'A':
    case u'B':
    case u'E':
    case u'F':
    case u'Z': return 1;
    case u'6':
    case u'7': return 2;
    case u'C':
    case u'D':
    case u'G':
    case u'H': return 3;
    case u'P':
    case u'Q':
    case u'R': return 4;
    default: return 0;
    }
}

int KalemTabloTipi(const TGnlKalem& Kalem)
{
    return KalemTabloTipiKod(Kalem.STra_FTIRSIP);
}

bool KalemDetayKullanilir()
{
    return core::PrgParamBool(QStringLiteral("FATURA"), QStringLiteral("KALEMDETAY")) || SatirBaziTevkifatVar() ||
           MaliyetAyari("HAT_BAZINDA_MALIYET") || MaliyetAyari("SIPARIS_BAZINDA_MALIYET") ||
           MaliyetAyari("PROJE_BAZINDA_MALIYET");
}

void BelgeModulProgram(TAltFat Kind, int& Modul, int& Program)
{
    const KindProgram* item = ProgramOf(Kind);
    Modul = item ? item->module : 0;
    Program = item ? item->program : 0;
}

// A kind without an entry leaves the session's earlier values standing, whereas BelgeModulProgram
// reports zeros for it.
void BelgeModulProgramAyarla(TAltFat Kind)
{
    const KindProgram* item = ProgramOf(Kind);
    core::TBasisClass* session = core::CurrentSession();
    if (!item || !session)
        return;
    session->SetVorelk_Modul(static_cast<std::int16_t>(item->module));
    session->SetVorelk_Program(static_cast<std::int16_t>(item->program));
}

void MesajEtiketEkle(TAltFat Kind, QString& Text)
{
    if (const KindProgram* item = ProgramOf(Kind))
        Text += core::MesajGetir(item->caption, item->module).remove(QLatin1Char('&'));
}

bool SiparisTeklifMi(TAltFat Kind)
{
    return Kind == TAltFat::afASip || Kind == TAltFat::afSSip || Kind == TAltFat::afAlTeklif ||
           Kind == TAltFat::afSatTeklif;
}

// afAIrs gets 'B' whatever its Satis flag says. BelgeUstBul searches for this code and the split
// one beside the kind's own.
QChar SaklananIrsaliyeKodu(TAltFat Kind)
{
    return AltFatInfo(Kind).Satis && Kind != TAltFat::afAIrs ? QChar(u'A') : QChar(u'B');
}

QChar ParcaliIrsaliyeKodu(TAltFat Kind)
{
    return AltFatInfo(Kind).Satis && Kind != TAltFat::afAIrs ? QChar(u'E') : QChar(u'F');
}

// The session's Ent_Kayit_Tar applies only while Mh_Hes_Ent is 'E'; otherwise, and without a
// session, it is today.
platform::TDateTime EntegreTarihi()
{
    erp::TG_VClass* session = erp::CurrentGV();
    if (session && session->Mh_Hes_Ent() == u'E')
        return session->Ent_Kayit_Tar();
    return platform::TDateTime::Today();
}

} // namespace documents
