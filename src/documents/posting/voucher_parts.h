// What the lines of an invoice voucher and of a depot or warehouse voucher share: the keys of the voucher's text
// lists, the kinds' sides and the switches every part reads.
#pragma once

#include "documents/lines/document.h"
#include "documents/lines/invoice_parameters.h"
#include "documents/lines/lines.h"
#include "documents/posting/document_voucher.h"

#include <QString>
#include <QStringList>
#include <initializer_list>

namespace documents::voucher {

// The name of a second sub-total that holds VAT withholding.
inline const QString TevkifatAdi = QStringLiteral("TEVKİFAT");

inline bool Evet(QChar c)
{
    return c == u'E';
}

// A special code is set from character code 33 on.
inline bool Kodlu(QChar c)
{
    return c.unicode() >= 33;
}

inline bool IadeMi(TFatTip t)
{
    return t == TFatTip::ftIade || t == TFatTip::ftZIade;
}

inline bool AlisTuru(TAltFat t)
{
    return t == TAltFat::afAFat || t == TAltFat::afAIrs || t == TAltFat::afASip;
}

inline bool SatisTuru(TAltFat t)
{
    return t == TAltFat::afSFat || t == TAltFat::afSIrs || t == TAltFat::afSSip;
}

// Discounts multiply the amount by 1 - rate/100 ('H', and so a blank parameter, as the totals read it); else
// they divide it by 1 + rate/100.
inline bool CarpimIskontosu(const PARAM& Prm)
{
    return Prm.Isk_Farkli_Hesap.isNull() || Prm.Isk_Farkli_Hesap == u' ' || Prm.Isk_Farkli_Hesap == u'H';
}

// A blank stands for an empty code inside a key.
inline QString Bos(const QString& s)
{
    return s.isEmpty() ? QStringLiteral(" ") : s;
}

// A key of the voucher's text lists: the parts (blank when empty) separated by MuhAyrac.
inline QString Anahtar(std::initializer_list<QString> parts)
{
    QString key;
    for (const QString& part : parts) {
        if (!key.isEmpty())
            key += MuhAyrac;
        key += Bos(part);
    }
    return key;
}

// The parts of an entry's key, blanks turned back into empty codes.
inline QStringList AnahtarParcalari(const QString& entry)
{
    QStringList parts = entry.left(entry.indexOf(u'=')).split(MuhAyrac);
    for (QString& part : parts)
        part = part.trimmed();
    return parts;
}

// Part Index of an entry's value (0 the amount, 1 the quantity, then what the list adds).
inline QString DegerEki(const QString& entry, int Index)
{
    return entry.mid(entry.indexOf(u'=') + 1).split(MuhAyrac).value(Index);
}

// The reference code of the document's first line.
inline QString IlkRef(const TGnlFat& fat)
{
    const TGnlKalem* k = fat.Kalemler() ? fat.Kalemler()->GetYedekKalem(0) : nullptr;
    return k ? k->ReferansKodu : QString();
}

// Project tracking: the session's project application or the invoice parameter RefSor.
bool ProjeTakibi(const PARAM& Prm);

} // namespace documents::voucher
