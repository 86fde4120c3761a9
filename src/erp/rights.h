// The user's rights on programs, the date range and record locks that limit them, and the menu they enable.
#pragma once

#include "platform/date_time.h"

#include <QString>
#include <cstdint>

class QMenu;

namespace core {
class TRecordTree;
}

namespace erp {

// Rights bits.
namespace Right {
constexpr std::uint8_t View = 1;
constexpr std::uint8_t Insert = 2;
constexpr std::uint8_t Update = 4;
constexpr std::uint8_t Delete = 8;
constexpr std::uint8_t All = 15;
} // namespace Right

// Operation types of a check.
namespace Operation {
constexpr std::uint8_t Insert = 0;
constexpr std::uint8_t Update = 1;
constexpr std::uint8_t Delete = 2;
constexpr std::uint8_t View = 3;
} // namespace Operation

// The rights record that the host puts into the rights tree, 32 bytes in the host's layout.
constexpr std::uint16_t RightsRecordSize = 32;
struct RightsRecord {
    bool view = false;
    bool insert = false;
    bool update = false;
    bool remove = false;
    platform::TDateTime first;
    platform::TDateTime last;
};
// The key of a program's record; program -1 stands for the whole module.
QString RightsKey(std::int16_t module, std::int16_t program);
// Adds a record to a tree the way the host fills it.
void AddRightsRecord(core::TRecordTree& tree, std::int16_t module, std::int16_t program, const RightsRecord& record);

std::uint8_t ProgramHaklari(core::TRecordTree* Tree, bool Admin, std::int16_t Module, std::int16_t Program);
std::uint8_t ProgramHakki(std::int16_t Module, std::int16_t Program);
// Whether the user may do OpType on the record Key of RecordDate; Module -1 is the running program.
bool HakKontrol(std::int16_t Module, std::int16_t Program, std::uint8_t OpType, platform::TDateTime RecordDate,
                bool ShowMsg, bool WithNames, const QString& Key);
bool MuhFisHakKontrol(std::uint8_t OpType, bool ShowMsg, platform::TDateTime RecordDate);
// False when another user holds the record.
bool KayitKilitsizMi(const QString& Key);
// The program's two date limits from its rights record; false when there is none.
bool ProgramTarihAraligi(std::int16_t Module, std::int16_t Program, platform::TDateTime& Date1,
                         platform::TDateTime& Date2);
void KulMuhCevrimIci(std::int16_t Module, std::int16_t Program, QString& Flag);
void KulMuhTersKayit(std::int16_t Module, std::int16_t Program, QString& Flag);
bool KulMuhTersKayitMi(std::int16_t Module, std::int16_t Program);

int MenuItemLevel(const QString& Name);
int MenuModulNo(const QString& Name);
int MenuProgramNo(const QString& Name);
// Enables the items of a menu tree on which the user has a right; named "text__module__program".
void ApplyMenuRights(QMenu* Item);

} // namespace erp
