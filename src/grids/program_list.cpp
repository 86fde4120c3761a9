#include "grids/program_list.h"

#include "core/messages.h"
#include "data/query.h"
#include "links/link_factory.h"

#include <QSet>

namespace grids {

namespace {

QString Key(int module, int program)
{
    return QString::number(module) + QLatin1Char('#') + QString::number(program);
}

} // namespace

TModuleEngine::TModuleEngine(bool aCheckLogMapping, bool aCheckLinkDic)
{
    FillList(aCheckLogMapping, aCheckLinkDic);
}

void TModuleEngine::FillList(bool aCheckLogMapping, bool aCheckLinkDic)
{
    std::optional<QSet<QString>> filter;
    if (aCheckLogMapping) {
        filter.emplace();
        data::TXQuery mappings;
        mappings.RecSQL(QStringLiteral("SELECT DISTINCT MODUL_NO,PROGRAM_NO FROM VORELKLOG_MAPPING"));
        for (; !mappings.Eof() && mappings.Found(); mappings.Next())
            filter->insert(Key(static_cast<int>(mappings.Fields(0).AsInteger()),
                               static_cast<int>(mappings.Fields(1).AsInteger())));
    } else if (aCheckLinkDic) {
        const QStringList keys = links::LinkActionKeys();
        filter.emplace(keys.begin(), keys.end());
    }
    data::TXQuery modules;
    data::TXQuery programs;
    modules.RecSQL(QStringLiteral("SELECT MODUL.MODUL_NO,MODUL.MODUL_AD FROM MODUL ORDER BY MODUL_NO"));
    for (; !modules.Eof() && modules.Found(); modules.Next()) {
        const int module = static_cast<int>(modules.FieldByName(QStringLiteral("MODUL_NO")).AsInteger());
        const QString moduleName =
            core::MesajGetir(static_cast<int>(modules.FieldByName(QStringLiteral("MODUL_AD")).AsInteger()), 0);
        programs.RecSQL(QStringLiteral("SELECT * FROM PROGRAM WHERE MODUL_NO=") + QString::number(module) +
                        QStringLiteral(" ORDER BY PROGRAM_NO"));
        for (; !programs.Eof() && programs.Found(); programs.Next()) {
            const int program = static_cast<int>(programs.FieldByName(QStringLiteral("PROGRAM_NO")).AsInteger());
            if (filter) {
                if (!filter->contains(Key(module, program)))
                    continue;
                if (aCheckLinkDic &&
                    links::LinkLookupDefinition(links::TVrnFormlinkFactory::GetLinkAction(module, program)).isEmpty())
                    continue;
            }
            auto row = std::make_unique<TWidgetRights>();
            row->ModNo = module;
            row->ModName = moduleName;
            row->ProgNo = program;
            row->ProgName =
                core::MesajGetir(static_cast<int>(programs.FieldByName(QStringLiteral("PROGRAM_AD")).AsInteger()), 0);
            list_.push_back(row.get());
            rows_.push_back(std::move(row));
        }
    }
}

void TModuleEngine::ClearList()
{
    list_.clear();
    rows_.clear();
}

void TModuleEngine::SelectAll(bool Select)
{
    for (const auto& row : rows_)
        row->Kayit = row->Silme = row->Duzeltme = row->Operasyon = Select;
}

void TModuleEngine::SelectRow(bool Select, int Index)
{
    auto& row = Row(Index);
    row.Kayit = row.Silme = row.Duzeltme = row.Operasyon = Select;
}

void TModuleEngine::SelectCol(bool Select, const QString& propName)
{
    bool TWidgetRights::*flag = nullptr;
    if (propName == QLatin1String("Kayit"))
        flag = &TWidgetRights::Kayit;
    else if (propName == QLatin1String("Silme"))
        flag = &TWidgetRights::Silme;
    else if (propName == QLatin1String("Duzeltme"))
        flag = &TWidgetRights::Duzeltme;
    else if (propName == QLatin1String("Operasyon"))
        flag = &TWidgetRights::Operasyon;
    if (!flag)
        return;
    for (const auto& row : rows_)
        (*row).*flag = Select;
}

bool TModuleEngine::CheckControl() const
{
    for (const auto& row : rows_)
        if (row->Kayit || row->Silme || row->Duzeltme || row->Operasyon)
            return true;
    return false;
}

} // namespace grids
