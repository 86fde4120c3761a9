// The messages of the collection posting, how its steps report a failure, and the parameters they share.
#pragma once

#include "core/modules.h"

#include <QString>
#include <exception>

namespace data {
class TXQuery;
}

namespace documents::collections {

constexpr core::Message BankaKayitlariOlusmadi{core::Module::Fatura, 2231};
constexpr core::Message CariDovizUyumsuz{core::Module::Fatura, 2232};
constexpr core::Message CariKayitlariOlusmadi{core::Module::Fatura, 2233};
constexpr core::Message KasaTanimsiz{core::Module::Fatura, 2234};
constexpr core::Message BankaSubeParametresiYok{core::Module::Fatura, 2235};
constexpr core::Message KasaKayitlariOlusmadi{core::Module::Fatura, 2236};
constexpr core::Message BankaHesabiTanimsiz{core::Module::Fatura, 2237};
constexpr core::Message MuhasebeKayitlariOlusmadi{core::Module::Fatura, 2238};
constexpr core::Message Yenilenemedi{core::Module::Fatura, 2239};
constexpr core::Message OzelHesapKapatilamadi{core::Module::Fatura, 2240};
constexpr core::Message KasaGeriAlinamadi{core::Module::Fatura, 2241};
constexpr core::Message CariGeriAlinamadi{core::Module::Fatura, 2242};
constexpr core::Message BankaGeriAlinamadi{core::Module::Fatura, 2243};
constexpr core::Message MuhasebeGeriAlinamadi{core::Module::Fatura, 2244};
constexpr core::Message KasaYazilamadi{core::Module::Fatura, 2245};
constexpr core::Message CariYazilamadi{core::Module::Fatura, 2246};
constexpr core::Message BankaYazilamadi{core::Module::Fatura, 2247};
constexpr core::Message AltHesapDegil{core::Module::Fatura, 2248};
constexpr core::Message MuhasebeYazilamadi{core::Module::Fatura, 2249};
constexpr core::Message CariOkunamadi{core::Module::Fatura, 4252};
constexpr core::Message CariHesabiYok{core::Module::Fatura, 4253};
constexpr core::Message KartNoOkunamadi{core::Module::Fatura, 4254};

// The text of a failure.
QString CauseText(const std::exception& Cause);
// The message, a line break and the cause's text, raised as a warning or as a plain exception.
[[noreturn]] void RaiseWrapped(core::Message Head, const std::exception& Cause, bool Warning);
// The message with the code put in, raised as a warning.
[[noreturn]] void RaiseWithCode(core::Message Message, const QString& Code);

// The bank module's branch parameter row; message 2235 when there is none.
data::TXQuery& BankaSubeParametresi();

} // namespace documents::collections
