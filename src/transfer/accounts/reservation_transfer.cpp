/*
 * Runs the reservation engine once, after sending out the progress text: two queries are bound to
 * the target company, a third is left unbound, and the engine lists the orders through the unbound
 * one and carries them through the other two.
 */
#include "transfer/accounts/reservation_transfer.h"

#include "core/messages.h"
#include "data/query.h"
#include "mrp/mrp_parameters.h"
#include "production/order_reservation.h"

namespace transfer::accounts {

namespace {

constexpr core::Message CarryingReservations{core::Module::Palso, 739};

} // namespace

ReservationTransfer::ReservationTransfer(const TargetCompany& target, Progress progress)
    : target_(target), progress_(std::move(progress))
{
}

void ReservationTransfer::Run()
{
    if (progress_)
        progress_(core::MesajGetir(CarryingReservations));
    data::TXQuery sourceQ;
    data::TXQuery targetQ;
    data::TXQuery targetQ1;
    target_.TargetQAyarla(targetQ);
    target_.TargetQAyarla(targetQ1);
    mrp::MrpParHazirla(false);

    production::TSiparisRezervasyonEngine engine;
    engine.StokDepoBakiyeList.ClearBakiyeList();
    // A reference into the engine, not a copy: SqlPrepare and prepareSiparisList are handed only
    // the query, so the settings must be in place before either is called.
    production::TSiparisRezervasyonParams& options = engine.SiparisRezervasyonParams;
    options.RezervasyonTipi = production::TEkrRezervasyonTipi::rzMamulRzvIptal;
    options.SipNoKisit.clear();
    options.MamKodKisit.clear();
    options.FabrikaKodu.clear();
    options.MamIleriKisit.clear();
    options.SipBasTar = platform::TDateTime::Zero();
    options.SipBitTar = platform::TDateTime::Zero();
    engine.SqlPrepare(sourceQ);
    engine.prepareSiparisList(sourceQ);
    engine.doPalso(targetQ, targetQ1, target_.Name());
}

} // namespace transfer::accounts
