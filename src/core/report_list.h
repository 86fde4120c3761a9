// TReportList: the XML document that names reports (kind, module, group, title, file), with typed views over
// it; and the report declarations that the report windows share.
#pragma once

#include "core/internal_object.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <cstdint>

namespace core {

// One report: each property reads and writes its attribute of the document at once.
class IRaporType {
public:
    explicit IRaporType(QDomElement element) : element_(std::move(element)) {}
    std::uint8_t Tip() const;
    void SetTip(std::uint8_t value);
    std::int32_t Modul() const;
    void SetModul(std::int32_t value);
    QString Grup() const { return element_.attribute(QStringLiteral("Grup")); }
    void SetGrup(const QString& value) { element_.setAttribute(QStringLiteral("Grup"), value); }
    QString Baslik() const { return element_.attribute(QStringLiteral("Baslik")); }
    void SetBaslik(const QString& value) { element_.setAttribute(QStringLiteral("Baslik"), value); }
    QString DosyaAdi() const { return element_.attribute(QStringLiteral("DosyaAdi")); }
    void SetDosyaAdi(const QString& value) { element_.setAttribute(QStringLiteral("DosyaAdi"), value); }

private:
    QDomElement element_;
};

// The reports of the list in order.
class IRaporlarType {
public:
    explicit IRaporlarType(QDomElement element) : element_(std::move(element)) {}
    int Count() const;
    // By 0-based index; an index outside the list raises.
    IRaporType Rapor(int Index) const;
    IRaporType Add();
    IRaporType Insert(int Index);
    void Delete(int Index);
    void Clear();

private:
    QDomElement Item(int index) const;
    QDomElement element_;
};

class TReportList : public InternalObject {
public:
    TReportList() { ClearReportList(); }
    void ClearReportList();
    // The reports; the element is made when it is first reached.
    IRaporlarType Items();
    // The root element with everything below it, without the XML declaration.
    QString XMLData() const;
    // Raises platform::Exception for text that is no report list; the current list then stays.
    void SetXMLData(const QString& value);

private:
    QDomDocument document_;
};

// What a report window does with its book.
enum class TYaziciIslemi { yiYazMa, yiYaz, yiSayfaGoster, yiDownload };

// Whether the calling thread's report windows build their book on the first spreadsheet implementation: true on
// the thread that loaded the module.
bool UseFormulaOneBook();
void SetUseFormulaOneBook(bool value);

} // namespace core
