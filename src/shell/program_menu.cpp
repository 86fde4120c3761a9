/*
 * Holds the module's menu as a constant table and decides which factory opens the form of a row.
 * PalsoMenuRows hands the table out in menu order, with a group's row standing ahead of the rows
 * that name it as their group. MenuFactory looks first in a process-wide map of replacements and
 * falls back to the factory in the row. ScopedMenuFactory puts an entry in that map while it lives
 * and its destructor restores the earlier state, so nested replacements must end in reverse order.
 * The table itself never changes.
 */
#include "shell/program_menu.h"

#include "transfer/accounts/bank_transfer_form.h"
#include "transfer/accounts/cheque_transfer_form.h"
#include "transfer/accounts/cost_accounting_form.h"
#include "transfer/accounts/customer_transfer_form.h"
#include "transfer/accounts/master_data_check_form.h"
#include "transfer/accounts/order_transfer_form.h"
#include "transfer/accounts/program_transfer_form.h"
#include "transfer/base/parameters_form.h"
#include "transfer/stock/older_serial_form.h"
#include "transfer/stock/older_stock_form.h"
#include "transfer/stock/stock_movement_form.h"

#include "yearend/difference_list_forms.h"
#include "yearend/yearend_forms.h"
#include <map>

namespace shell {

namespace {

// Each program's factory comes from its own folder; a null factory leaves the item disabled.
constexpr MenuRow Rows[] = {
    // THazirlikFrm
    {MenuRowKind::Program, 1, "YeniYlKopyalama__24__1", "&Yeni Yıl Kopyalama", "", 1, "", yearend::OpenNewYearCopy},
    // TfrmSabitkontrol
    {MenuRowKind::Program, 12, "SabitKaytKontrol1__24__12", "Sabit Kayıt Kontrolü", "", 353, "",
     transfer::accounts::OpenMasterDataCheck},
    {MenuRowKind::Separator, 0, "mnCizgi", "-", "", 0, "", nullptr},
    {MenuRowKind::Group, 0, "mnLojSatis", "Lojistik / Satış", "", 364, "0005", nullptr},
    // TFrmTeklifPzv
    {MenuRowKind::Program, 14, "alepTeklifPalso1__24__14", "&Talep/Teklif Palso", "mnLojSatis", 358, "",
     transfer::accounts::OpenOfferTransfer},
    // TSipPzvFrm
    {MenuRowKind::Program, 3, "SipariPalso__24__3", "&Sipariş Palso", "mnLojSatis", 4, "",
     transfer::accounts::OpenOrderTransfer},
    {MenuRowKind::Separator, 0, "N5", "-", "mnLojSatis", 0, "", nullptr},
    // TSerisizStokPzv
    {MenuRowKind::Program, 4, "StokPalso__24__4", "Sto&k Palso", "mnLojSatis", 5, "",
     transfer::stock::OpenOlderStockTransfer},
    // TSeriliStokPzv
    {MenuRowKind::Program, 21, "mnSeriliStok__24__21", "Serili Stok Palsosu", "mnLojSatis", 661, "",
     transfer::stock::OpenOlderSerialTransfer},
    // TfrmStPlanPzv
    {MenuRowKind::Program, 19, "PlanlamaKaytlarPalso1__24__19", "&Planlama Kayıtları Palso", "mnLojSatis", 457, "",
     transfer::accounts::OpenPlanningTransfer},
    {MenuRowKind::Separator, 0, "N2", "-", "mnLojSatis", 0, "", nullptr},
    // TExpPzvFrm
    {MenuRowKind::Program, 10, "thalathracatPalsosu1__24__10", "İthalat/İhracat Palsosu", "mnLojSatis", 371, "",
     transfer::accounts::OpenFileTransfer},
    // TFullStokPzv
    {MenuRowKind::Program, 23, "mnStokHareket__24__23", "Stok Hareket Palsosu", "mnLojSatis", 751, "",
     transfer::stock::OpenStockMovementTransfer},
    {MenuRowKind::Group, 0, "mnFinans", "Finans", "", 365, "0005", nullptr},
    // TCariPzvFrm
    {MenuRowKind::Program, 2, "CariPalso__24__2", "&Cari Palso", "mnFinans", 3, "", transfer::OpenCustomerTransfer},
    // TSCPzvFrm
    {MenuRowKind::Program, 5, "SenetekPalso__24__5", "Se&net/Çek Palso", "mnFinans", 210, "",
     transfer::OpenChequeTransfer},
    {MenuRowKind::Separator, 0, "N3", "-", "mnFinans", 0, "", nullptr},
    // TBagPzvFrm
    {MenuRowKind::Program, 11, "BalantPalso1__24__11", "Bağlantı Palso", "mnFinans", 347, "",
     transfer::accounts::OpenContractTransfer},
    {MenuRowKind::Separator, 0, "N4", "-", "mnFinans", 0, "", nullptr},
    // TBnkPzvFrm
    {MenuRowKind::Program, 13, "BankaPalso1__24__13", "Ban&ka Palso", "mnFinans", 397, "", transfer::OpenBankTransfer},
    {MenuRowKind::Group, 0, "mnMuhasebe", "Muhasebe", "", -334, "0005", nullptr},
    // TMuhPzvKFrm
    {MenuRowKind::Program, 6, "MuhasebeKapanFii__24__6", "M&uhasebe Kapanış Fişi", "mnMuhasebe", 10, "",
     yearend::OpenClosingVoucher},
    // TMuhPzvAFrm
    {MenuRowKind::Program, 7, "MuhasebeAlFii__24__7", "Mu&hasebe Açılış Fişi", "mnMuhasebe", 11, "",
     yearend::OpenOpeningVoucher},
    {MenuRowKind::Separator, 0, "N1", "-", "mnMuhasebe", 0, "", nullptr},
    // TMaliPzvFrm
    {MenuRowKind::Program, 8, "MaliyetMuhasebesiPalso__24__8", "M&aliyet Muhasebesi Palso", "mnMuhasebe", 12, "",
     transfer::OpenCostAccountingTransfer},
    {MenuRowKind::Group, 0, "retim1", "Üretim", "", 366, "0005", nullptr},
    // TIsEmPzvFrm
    {MenuRowKind::Program, 9, "EmriPalso__24__9", "İş &Emri Palso", "retim1", 14, "",
     transfer::accounts::OpenWorkOrderTransfer},
    // TMusSipRezvPzvFrm
    {MenuRowKind::Program, 22, "MusSipRezvPalso__24__22", "Mamul Rezervasyon Palsosu", "retim1", 741, "",
     transfer::accounts::OpenReservationTransfer},
    {MenuRowKind::Group, 0, "DenetimListeleri1", "Denetim Listeleri", "", 422, "0142", nullptr},
    // TfrmCariFarkList
    {MenuRowKind::Program, 15, "CariMuhasebeFarklemi1__24__15", "Cari-Muhasebe Fark Listesi", "DenetimListeleri1", 399,
     "", yearend::OpenCustomerDifferenceList},
    // TfrmStokFarkList
    {MenuRowKind::Program, 16, "StokMuhasebeFarklemi1__24__16", "Stok-Muhasebe Fark Listesi", "DenetimListeleri1", 420,
     "", yearend::OpenStockDifferenceList},
    // TfrmCekSenList
    {MenuRowKind::Program, 17, "ekSenetMuhasebeFarkListesi1__24__17", "Çek/Senet-Muhasebe Fark Listesi",
     "DenetimListeleri1", 421, "", yearend::OpenChequeDifferenceList},
    // TfrmBankaFarkList
    {MenuRowKind::Program, 18, "BankaMuhasebeFarkListesi1__24__18", "Banka-Muhasebe Fark Listesi", "DenetimListeleri1",
     398, "", yearend::OpenBankDifferenceList},
    // Tpzvpar
    {MenuRowKind::Program, 20, "mnParamGiris__24__20", "Parametre Kayıtları", "", -13, "", &transfer::Tpzvpar::Open},
};

// Maps a program number to the factory standing in for it. The local static is built on first use,
// so a ScopedMenuFactory may be created even while other static objects are still being set up.
std::map<int, FormFactory>& Replaced()
{
    static std::map<int, FormFactory> replaced;
    return replaced;
}

} // namespace

// The span points at the constant table, which has static storage: it stays valid for the life of
// the process and leaves the caller nothing to free.
std::span<const MenuRow> PalsoMenuRows()
{
    return Rows;
}

// Consults the replacements on each call, so a result kept beyond the life of a ScopedMenuFactory
// may name a factory that is no longer in force.
FormFactory MenuFactory(const MenuRow& row)
{
    // The key is the program number alone. Groups and separators share number 0, so a replacement
    // for 0 would reach all of them.
    const auto found = Replaced().find(row.program);
    // An entry counts even when its factory is null; the row's own factory is used when the map
    // has no entry at all.
    return found != Replaced().end() ? found->second : row.factory;
}

// Suppose program 20 has no replacement. A first object with factory A leaves previous_ empty and
// the map gives A; a second one with B remembers A and the map gives B. When the second ends, A is
// back; when the first ends, the entry goes and the row's own Tpzvpar::Open applies again.
ScopedMenuFactory::ScopedMenuFactory(int program, FormFactory factory) : program_(program)
{
    // The earlier entry must be read before the assignment below overwrites it. A lookup with find
    // adds no entry, as operator[] would, so previous_ stays empty when there was none.
    if (const auto found = Replaced().find(program); found != Replaced().end())
        previous_ = found->second;
    Replaced()[program] = factory;
}

// Relies on reverse order for objects of the same program. If the first of two ended early, it
// would erase the second's entry, and the second would later put the first's factory back with
// nothing left to remove it.
ScopedMenuFactory::~ScopedMenuFactory()
{
    // Tests whether a value was remembered, not whether the factory is non-null, so an earlier
    // null replacement is restored too.
    if (previous_)
        Replaced()[program_] = *previous_;
    else
        Replaced().erase(program_);
}

} // namespace shell
