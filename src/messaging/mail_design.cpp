#include "messaging/mail_design.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/sql_template.h"
#include "data/query.h"
#include "forms/lookup_button.h"
#include "forms/vrn_edit.h"
#include "messaging/design_chooser.h"
#include "platform/exceptions.h"

namespace messaging {

namespace {

constexpr core::Message DesignNotFound{core::Module::Dizayn, 209};
constexpr core::Message DesignsCaption{core::Module::Dizayn, 160};
constexpr core::Message NameTitle{core::Module::Dizayn, 164};
constexpr core::Message DescriptionTitle{core::Module::Dizayn, 33};

const QString ModulTag = QStringLiteral("MODUL");

QDomElement FirstChild(const QDomElement& parent, const QString& name)
{
    return parent.firstChildElement(name);
}

// The element's child of that name, made when it is missing.
QDomElement ChildElement(QDomDocument& document, QDomElement& parent, const QString& name)
{
    QDomElement child = FirstChild(parent, name);
    if (child.isNull())
        child = parent.appendChild(document.createElement(name)).toElement();
    return child;
}

std::vector<QDomElement> Items(const QDomElement& list)
{
    std::vector<QDomElement> items;
    for (QDomElement item = FirstChild(list, ModulTag); !item.isNull(); item = item.nextSiblingElement(ModulTag))
        items.push_back(item);
    return items;
}

} // namespace

TXMLMODULType::TXMLMODULType(std::shared_ptr<QDomDocument> Document, QDomElement Element)
    : FDocument(std::move(Document)), FElement(std::move(Element))
{
}

QString TXMLMODULType::Child(const char* Name) const
{
    return FirstChild(FElement, QString::fromLatin1(Name)).text();
}

void TXMLMODULType::SetChild(const char* Name, const QString& Value)
{
    QDomElement child = ChildElement(*FDocument, FElement, QString::fromLatin1(Name));
    while (child.hasChildNodes())
        child.removeChild(child.firstChild());
    child.appendChild(FDocument->createTextNode(Value));
}

QString TXMLMODULType::EKOLARAKGONDERILSIN() const
{
    const QDomElement child = FirstChild(FElement, QStringLiteral("EKOLARAKGONDERILSIN"));
    return child.isNull() ? QStringLiteral("H") : child.text();
}

void TXMLMODULType::SetEKOLARAKGONDERILSIN(const QString& Value)
{
    if (!FirstChild(FElement, QStringLiteral("EKOLARAKGONDERILSIN")).isNull())
        SetChild("EKOLARAKGONDERILSIN", Value);
}

TXMLMODULBILGILERIType::TXMLMODULBILGILERIType(std::shared_ptr<QDomDocument> Document, QDomElement Element)
    : FDocument(std::move(Document)), FElement(std::move(Element))
{
}

int TXMLMODULBILGILERIType::Count() const
{
    return static_cast<int>(Items(FElement).size());
}

IXMLMODULType TXMLMODULBILGILERIType::MODUL(int Index) const
{
    const std::vector<QDomElement> items = Items(FElement);
    if (Index < 0 || Index >= static_cast<int>(items.size()))
        return nullptr;
    return std::make_shared<TXMLMODULType>(FDocument, items[static_cast<std::size_t>(Index)]);
}

IXMLMODULType TXMLMODULBILGILERIType::Add()
{
    return Insert(Count());
}

IXMLMODULType TXMLMODULBILGILERIType::Insert(int Index)
{
    const std::vector<QDomElement> items = Items(FElement);
    QDomElement item = FDocument->createElement(ModulTag);
    if (Index >= 0 && Index < static_cast<int>(items.size()))
        FElement.insertBefore(item, items[static_cast<std::size_t>(Index)]);
    else
        FElement.appendChild(item);
    return std::make_shared<TXMLMODULType>(FDocument, item);
}

void TXMLMODULBILGILERIType::Clear()
{
    for (QDomElement& item : Items(FElement))
        FElement.removeChild(item);
}

void TXMLMODULBILGILERIType::Delete(int Index)
{
    std::vector<QDomElement> items = Items(FElement);
    if (Index >= 0 && Index < static_cast<int>(items.size()))
        FElement.removeChild(items[static_cast<std::size_t>(Index)]);
}

int TXMLMODULBILGILERIType::Remove(const IXMLMODULType& Item)
{
    const std::vector<QDomElement> items = Items(FElement);
    for (std::size_t index = 0; Item && index < items.size(); ++index)
        if (items[index] == Item->Element()) {
            FElement.removeChild(items[index]);
            return static_cast<int>(index);
        }
    return -1;
}

TXMLEPOSTADIZAYNBILGILERIType::TXMLEPOSTADIZAYNBILGILERIType(std::shared_ptr<QDomDocument> Document)
    : FDocument(std::move(Document))
{
}

IXMLMODULBILGILERIType TXMLEPOSTADIZAYNBILGILERIType::MODULBILGILERI() const
{
    QDomElement root = FDocument->documentElement();
    return std::make_shared<TXMLMODULBILGILERIType>(FDocument,
                                                    ChildElement(*FDocument, root, QStringLiteral("MODULBILGILERI")));
}

QString TXMLEPOSTADIZAYNBILGILERIType::XML() const
{
    return FDocument->toString(-1);
}

IXMLEPOSTADIZAYNBILGILERIType EPostaDizaynBilgileriYukle(const QString& XMLText)
{
    auto document = std::make_shared<QDomDocument>();
    QString error;
    int line = 0;
    int column = 0;
    if (!document->setContent(XMLText, &error, &line, &column))
        throw platform::Exception(QStringLiteral("%1 (%2:%3)").arg(error).arg(line).arg(column));
    return std::make_shared<TXMLEPOSTADIZAYNBILGILERIType>(std::move(document));
}

IXMLEPOSTADIZAYNBILGILERIType YeniEPostaDizaynBilgileri()
{
    auto document = std::make_shared<QDomDocument>();
    document->appendChild(document->createElement(QStringLiteral("EPOSTADIZAYNBILGILERI")));
    return std::make_shared<TXMLEPOSTADIZAYNBILGILERIType>(std::move(document));
}

void EPostaDizaynModulBul(TDisIslemTipi DisIslemTipi, const QString& DizaynBilgileri, IXMLMODULType& Modul)
{
    Modul = nullptr;
    if (DizaynBilgileri.trimmed().isEmpty())
        return;
    const IXMLMODULBILGILERIType list = EPostaDizaynBilgileriYukle(DizaynBilgileri)->MODULBILGILERI();
    const QString code = DisIslemKodu(DisIslemTipi);
    for (int index = 0; index < list->Count(); ++index)
        if (IXMLMODULType item = list->MODUL(index); item->TIP() == code) {
            Modul = std::move(item);
            return;
        }
}

bool EPostaDizaynBul(data::TXQuery& Query, std::int32_t ModulId, const QString& DizaynAdi)
{
    const core::TBasisClass* session = core::CurrentSession();
    Query.Close();
    Query.SetSQL(core::Sql("SELECT DIZAYNNO, DZNACIK FROM EPOSTADIZAYNSABIT WHERE {scope} AND DIZAYNTIPI = {kind} "
                           "AND DZNADI = {name}",
                           {{"scope", session ? session->WhereXValue() : QStringLiteral("1 = 1")},
                            {"kind", QString::number(ModulId)},
                            {"name", core::Trnk(DizaynAdi)}}));
    Query.Open();
    return !Query.Eof();
}

std::int32_t EPostaDizaynSec(std::int32_t ModulId, const IXMLMODULType& Modul)
{
    const std::unique_ptr<TfrmEPostaForm> chooser = TfrmEPostaForm::FormOlustur(ModulId);
    chooser->rbDizayn->SetLUFormCaption(core::MesajGetir(DesignsCaption));
    chooser->rbDizayn->LUDisStr[0] = core::MesajGetir(NameTitle);
    chooser->rbDizayn->LUDisStr[1] = core::MesajGetir(DescriptionTitle);
    if (Modul && Modul->SORULSUN() != QLatin1String("E")) {
        data::TXQuery query;
        if (EPostaDizaynBul(query, ModulId, Modul->DZNKOD()))
            return static_cast<std::int32_t>(query.FieldByName(QStringLiteral("DIZAYNNO")).AsInteger());
        core::ShowVorelkMesaj(core::MesajGetir(DesignNotFound) + QStringLiteral("\r\n") + Modul->DZNKOD(),
                              core::MessageKind::Warning);
        return -1;
    }
    if (Modul)
        chooser->neIsim->SetText(Modul->DZNKOD());
    chooser->ShowModal();
    return chooser->DizaynNo;
}

} // namespace messaging
