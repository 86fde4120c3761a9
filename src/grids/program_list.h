// TModuleEngine: every program of every module the company knows, one row each with its numbers, names and four
// right flags, optionally only those with record-log mappings or those a form link can open with a lookup.
#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <vector>

namespace grids {

class TWidgetRights : public QObject {
    Q_OBJECT
    Q_PROPERTY(int ModNo MEMBER ModNo)
    Q_PROPERTY(QString ModName MEMBER ModName)
    Q_PROPERTY(int ProgNo MEMBER ProgNo)
    Q_PROPERTY(QString ProgName MEMBER ProgName)
    Q_PROPERTY(bool Kayit MEMBER Kayit)
    Q_PROPERTY(bool Silme MEMBER Silme)
    Q_PROPERTY(bool Duzeltme MEMBER Duzeltme)
    Q_PROPERTY(bool Operasyon MEMBER Operasyon)
    Q_PROPERTY(QString ModInfo READ ModInfo)
public:
    int ModNo = 0;
    QString ModName;
    int ProgNo = 0;
    QString ProgName;
    bool Kayit = false;
    bool Silme = false;
    bool Duzeltme = false;
    bool Operasyon = false;
    // The module number, "-" and its name.
    QString ModInfo() const { return QString::number(ModNo) + QLatin1Char('-') + ModName; }
};

class TModuleEngine {
public:
    TModuleEngine(bool aCheckLogMapping, bool aCheckLinkDic);

    // The rows in module order, and by program within a module; the engine owns them.
    std::vector<QObject*>& List() { return list_; }
    TWidgetRights& Row(int index) const { return *rows_.at(static_cast<std::size_t>(index)); }
    int Count() const { return static_cast<int>(rows_.size()); }

    void FillList(bool aCheckLogMapping, bool aCheckLinkDic);
    void ClearList();
    void SelectAll(bool Select);
    void SelectRow(bool Select, int Index);
    // One flag of every row, by its exact name ("Kayit", "Silme", "Duzeltme", "Operasyon"); any other changes nothing.
    void SelectCol(bool Select, const QString& propName);
    // Whether any flag of any row is set.
    bool CheckControl() const;

private:
    std::vector<std::unique_ptr<TWidgetRights>> rows_;
    std::vector<QObject*> list_; // the same rows, as the grid's list view reads them
};

} // namespace grids
