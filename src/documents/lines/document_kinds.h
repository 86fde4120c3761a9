// What many flows ask about a document kind: its movement type, the kind behind a stored code, the table type of
// its line details, the program it belongs to and its caption.
#pragma once

#include "documents/lines/document.h"

#include <QChar>
#include <QString>

namespace documents {

struct TGnlKalem;

// The movement type of a line of kind Kind and invoice type Tip; the depot kinds keep Verilen.
QChar HareketTuruGetir(TAltFat Kind, TFatTip Tip, QChar Verilen);
// The first kind stored under Kod whose sub-code rule holds; afSFat when none does.
TAltFat FtIrSipToAltFat(QChar Kod, QChar AltKod, bool Ambar);
// The table type of a line's details (TABLOTIPI): 1 stock movements, 2 orders, 3 requests and offers,
// 4 proformas, 0 otherwise.
int KalemTabloTipiKod(QChar Kod);
int KalemTabloTipi(const TGnlKalem& Kalem);
// Whether line details are kept: by switch, or because costs are kept per line, order or project.
bool KalemDetayKullanilir();
// The module and program of a kind; both 0 for a kind that has none.
void BelgeModulProgram(TAltFat Kind, int& Modul, int& Program);
// Sets the session's running module and program to those of the kind, when it has them.
void BelgeModulProgramAyarla(TAltFat Kind);
// Appends the kind's caption, without its accelerator, to Text.
void MesajEtiketEkle(TAltFat Kind, QString& Text);
bool SiparisTeklifMi(TAltFat Kind);
// The kind code under which a waybill of the kind's side is kept beside an invoice ('A', 'B'), and split ('E',
// 'F').
QChar SaklananIrsaliyeKodu(TAltFat Kind);
QChar ParcaliIrsaliyeKodu(TAltFat Kind);

} // namespace documents
