// Enteg_rec: one accounting-integration row, as the document engine hands it to the accounting side.
#pragma once

#include "platform/date_time.h"

#include <QChar>
#include <QString>
#include <cstdint>

namespace erp {

struct Enteg_rec {
    QString MGecDK; // at most 2 characters
    QString Ks_Kod; // 8
    platform::TDateTime Tarih;
    QString Kod;      // 35
    QString Aciklama; // 50
    double Miktar = 0;
    double Tutar = 0;
    std::int16_t Kull_Id = 0;
    platform::TDateTime EvrakTarihi;
    QString MuhRefKod;   // 15
    QString RefKod;      // 8
    QString EntegrefKey; // 50
    std::uint8_t KayitTipi = 0;
    std::uint8_t Doviz_Tipi = 0;
    double DovTut = 0;
    QChar Update_kodu;
    QString modulchoice; // 30
    QChar yontem;
    QString yedek;      // 15
    QString proje_kodu; // 15
    QString yedek1;     // 15
    std::int16_t VadeGunu = 0;
    std::int32_t OnayNum = 0;
    QChar OnayTipi;
    QChar Yedek5;
    std::int32_t Yedek9 = 0;
    std::int32_t IslemSiraNo = 0;
    QChar KayitSekli;
    QString GUID;            // 50
    QString CustomErrorDesc; // 100
    QString Sube_Kodu;       // 10
    QString Belge_No;        // 17
    platform::TDateTime Belge_Tarih;
    QString Belge_Tipi;          // 50
    QString Odeme_Turu;          // 50
    QString KaynakDovKurBilgisi; // 100
};

} // namespace erp
