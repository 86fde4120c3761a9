// The serial-number rows of document lines: a line's serials read into a list, a list written for a line with
// its entry and exit checks, and the first-in first-out assignment of serials by the database.
#pragma once

#include "platform/date_time.h"

#include <QChar>
#include <QString>
#include <memory>
#include <vector>

namespace documents {

// One serial of a line (a row of SERITRA).
struct TSeriKayit {
    QString SeriNo;
    QString SeriAcik; // ACIK1
    double Miktar = 0;
    QChar GcKodu;
    QString HucreKodu; // YEDEK1
    // The quantity as read.
    double YedMiktar = 0;
    QString SeriAciklama1; // ACIK2
    QString SeriAciklama2; // ACIK3
    std::int32_t Yedek4 = 0;
    // The serial's balance is checked when the line goes out.
    bool SeriBak = false;
    // The waybill line's key, kept by callers.
    std::int32_t IrsInc = 0;
    double Miktar2 = 0;
    QString SeriNo3;
    QString SeriNo4;
    QString Aciklama4;
    QString Aciklama5;
    // The expiry date (SON_KULLANMA_TARIHI); none when not after the empty date.
    platform::TDateTime SKT;
};
using TSeri_Rec = TSeriKayit;
using TSeriListe = std::vector<std::shared_ptr<TSeriKayit>>;

// The serials of line StraInc: its rows, or with Bakiye the serials it still holds (net quantity above 0) in the
// session's branch. The list is emptied first; nothing for a null list or key 0.
void SeriListesiGetir(TSeriListe* Liste, std::int32_t StraInc, bool Bakiye);
// Writes the serials of the list for line StraInc. Rows the line already has (of YEDEK1 Yedek1 when given) are
// refreshed from the movement unless EkleZorla. An entry of a serial already in the depot (with serials unique
// per product) raises message 1006, an exit beyond the serial's balance message 1008, and a failed insert its
// error: each aborts the write, so that the save rolls back. GcKodu 'G' or 'C' forces the in/out code; StokKodu
// stands for a movement without one; DepoKodu -1 is the movement's depot, SubeKodu -1 the session's branch.
void SeriKaydet(const TSeriListe& Liste, std::int32_t StraInc, const QString& KarsiSeri, const QString& Yedek1,
                QChar GcKodu, bool EkleZorla, const QString& StokKodu, int DepoKodu, int SubeKodu);
void SeriListesiKaydet(const TSeriListe& Liste, std::int32_t StraInc);
void SeriListesiTemizle(TSeriListe& Liste);
// Lets the database give line StraInc the oldest open serials of its stock and depot.
void FifoSeriKayit(std::int32_t StraInc, const QString& Aciklama);
// Whether the first-in first-out serials are taken per project.
bool FifoSeriProjeBazinda();

} // namespace documents
